// A scene object: name, tag, layer, active flag, a Transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace sk {

class Scene;

// Owns its components and keeps a direct pointer to the Transform that the constructor puts first
// among them. The scene is held as a plain pointer and is not owned.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // Creates an empty object in the active scene (under `parent` when given).
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // The object at a hierarchy path ("HUD/Coins/Text") in any loaded scene, active or not.
    static GameObject* Find(std::string_view path);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    // Whether the object belongs to a running scene (lifecycle steps apply).
    bool isLive() const;

    // Matches by dynamic_cast, so T may be a base class or interface. With several matches, the
    // one added earliest wins; with none, the result is null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // T must derive from Component. The typed reference is kept before ownership passes to the
    // overload below, which attaches the component and notifies the host if the object is live.
    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        AddComponent(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    // Adding or detaching a component changes this vector, so either can invalidate a loop over
    // it.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // "Root/Child/Grandchild".
    std::string path() const;
    std::string DescribeForLog() const override { return path(); }

    // Engine bookkeeping.
    void SetScene(Scene* s) { scene_ = s; }
    // While set on a root object, Find() passes over that root and everything below it.
    bool pendingDestroy = false;
    void MarkDead();
    // Hands ownership to the caller, or returns null if the component is not held here. It neither
    // marks the component dead nor notifies the host.
    std::unique_ptr<Component> DetachComponent(Component& c);
    // Changes the flag without the host notification that SetActive() sends for a live object.
    void SetActiveSelfRaw(bool a) { activeSelf_ = a; }

private:
    std::vector<std::unique_ptr<Component>> components_;
    // Points into components_, which owns the Transform.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
};

// Defined here rather than with Component because it needs the complete GameObject type.
template <class T>
T* Component::GetComponent() const {
    return gameObject().GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object ends the search of its whole branch, as its descendants cannot be active
    // in the hierarchy either.
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    // Depth first: the object itself, then the full subtree of one child before the next child.
    for (Transform* child : transform_->children())
        if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts at the object itself, then climbs to the root; inactive objects are searched too.
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace sk
