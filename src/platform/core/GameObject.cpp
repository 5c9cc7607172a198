/*
 * Builds, finds, toggles and tears down scene objects. The Transform made in the constructor links
 * objects into a tree, and path lookup, activity checks and teardown walk those links. Outside a
 * live scene, adding a component or changing the active flag just updates the object; in a live
 * one the change is made first and then passed to ObjectHost::Current().
 */
#include "platform/core/GameObject.h"

#include "platform/core/ObjectHost.h"
#include "platform/core/Scene.h"

namespace sk {

GameObject::GameObject(std::string n) : name(std::move(n)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->AttachTo(*this);
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components stay allocated until this body has finished, so transform_ can still be used
    // below.
    for (auto& c : components_) c->MarkDead();
    Invalidate();
    // A detached tree (not in a scene) is owned through its root.
    if (!scene_) {
        // A copy, so the loop stays valid if deleting a child alters the parent's list.
        auto kids = transform_->children();
        for (Transform* child : kids) {
            GameObject* g = &child->gameObject();
            if (!g->scene_) delete g;
        }
    }
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return ObjectHost::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view path) {
    ObjectHost* e = ObjectHost::TryCurrent();
    if (!e || path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (Scene* s : e->loadedScenes()) {
        for (GameObject* root : s->rootObjects()) {
            if (root->name != rootName || root->pendingDestroy) continue;
            if (slash == std::string_view::npos) return root;
            // For "HUD/Coins/Text", "HUD" picks the root and "Coins/Text" is searched below it; a
            // miss moves on to the next root of that name.
            if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
    }
    return nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    return true;
}

bool GameObject::isLive() const { return scene_ && scene_->isLive(); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flag changes, because activeInHierarchy() also reads activeSelf_.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    if (isLive()) ObjectHost::Current().OnActiveChanged(*this, was);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    // The component must not be null. The reference is taken now because the pointer is moved away
    // below.
    Component& ref = *component;
    ref.AttachTo(*this);
    components_.push_back(std::move(component));
    if (isLive()) ObjectHost::Current().OnComponentAdded(ref);
    return ref;
}

std::unique_ptr<Component> GameObject::DetachComponent(Component& c) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() == &c) {
            // Moved out first, since erasing the element would otherwise destroy the component.
            auto out = std::move(*it);
            components_.erase(it);
            return out;
        }
    }
    return nullptr;
}

void GameObject::MarkDead() {
    for (auto& c : components_) c->MarkDead();
    Invalidate();
}

std::string GameObject::path() const {
    std::string p = name;
    for (const Transform* t = transform_->parent(); t; t = t->parent())
        p = t->gameObject().name + "/" + p;
    return p;
}

}  // namespace sk
