/*
 * Creates, clones and destroys objects while keeping scene ownership, parent links and the
 * engine's component list in step. A scene owns each of its objects separately and the links
 * between transforms are raw pointers, so a new tree is linked and then adopted node by node. In a
 * live scene the components are then numbered, listed and woken. Destroy only queues; the frame
 * loop later calls the two functions that run the OnDisable and OnDestroy steps, stop routines and
 * delayed calls, and free the memory.
 */
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/scene/EngineImpl.h"

namespace sk {

// ---- objects -------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& go = *owned;
    // The object joins its parent's scene, which need not be the active one; with no parent, or a
    // parent in no scene, the active scene takes it.
    Scene& scene = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : *active_;
    if (parent) {
        go.transform().SetParentRaw(parent);
        parent->AddChildRaw(&go.transform());
        scene.Adopt(std::move(owned));
    } else {
        scene.Adopt(std::move(owned));
        scene.AddRoot(go);
    }
    if (scene.isLive()) {
        for (auto& c : go.components()) {
            c->engineState().sequence = NextSequence();
            impl_->InsertBehaviour(c.get());
            AwakeAndEnable(*impl_, *c);
        }
    }
    return go;
}

namespace {

// First half of a clone: builds the objects and empty components, and records old-to-new addresses
// in map. Field values wait until the whole tree exists, since a field may refer to a node not
// copied yet.
std::unique_ptr<GameObject> CloneTree(const GameObject& src, CloneMap& map,
                                      std::vector<std::pair<Component*, Component*>>& pairs,
                                      std::vector<GameObject*>& created, bool isRoot) {
    // Only the top object is renamed: Box with a child Lid becomes Box(Clone) with a child Lid.
    auto copy = std::make_unique<GameObject>(isRoot ? src.name + "(Clone)" : src.name);
    copy->tag = src.tag;
    copy->layer = src.layer;
    copy->SetActiveSelfRaw(src.activeSelf());
    map.map[&src] = copy.get();
    created.push_back(copy.get());
    const Transform& st = src.transform();
    Transform& dt = copy->transform();
    dt.localPosition = st.localPosition;
    dt.localRotation = st.localRotation;
    dt.localScale = st.localScale;
    // The new object already has its Transform, so it is mapped but not created in the loop below;
    // its local values are copied above.
    map.map[&st] = &dt;
    for (auto& c : src.components()) {
        if (c.get() == &st) continue;
        const TypeInfo& info = c->type();
        if (!info.create) continue;
        std::unique_ptr<Object> made = info.create();
        auto* comp = dynamic_cast<Component*>(made.get());
        if (!comp) continue;
        // Ownership moves only after the cast succeeded; until then made still frees an object
        // that is not a Component.
        made.release();
        std::unique_ptr<Component> owned(comp);
        owned->SetEnabled(c->enabled());
        map.map[c.get()] = comp;
        pairs.emplace_back(c.get(), comp);
        copy->AddComponent(std::move(owned));
    }
    for (Transform* child : st.children()) {
        auto childCopy = CloneTree(child->gameObject(), map, pairs, created, false);
        childCopy->transform().SetParentRaw(&dt);
        dt.AddChildRaw(&childCopy->transform());
        // From here on only the created list leads to this object as something to be owned, and
        // Instantiate must hand it to a scene.
        childCopy.release();  // ownership handed to the scene below
    }
    return copy;
}

}  // namespace

GameObject& Engine::Instantiate(GameObject& original, Transform* parent) {
    CloneMap map;
    std::vector<std::pair<Component*, Component*>> pairs;
    std::vector<GameObject*> created;
    std::unique_ptr<GameObject> root = CloneTree(original, map, pairs, created, true);
    // Second half of the clone: the map is complete, so the copy step can look up any node of the
    // tree. It comes before the first Awake, which therefore sees the copied values.
    for (auto& [from, to] : pairs) {
        auto src = from->Fields();
        auto dst = to->Fields();
        for (size_t i = 0; i < dst.size() && i < src.size(); ++i)
            dst[i].ops->copy(dst[i].ptr, src[i].ptr, map);
    }
    GameObject& go = *root;
    Scene& scene = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : *active_;
    if (parent) {
        go.transform().SetParentRaw(parent);
        parent->AddChildRaw(&go.transform());
    } else {
        scene.AddRoot(go);
    }
    scene.Adopt(std::move(root));
    // The children were released by CloneTree and get their owner here. The root is left out
    // because the line above already handed it over.
    for (GameObject* g : created)
        if (g != &go) scene.Adopt(std::unique_ptr<GameObject>(g));
    if (scene.isLive()) {
        // All components of the copy are numbered and listed before the first one wakes.
        for (GameObject* g : created)
            for (auto& c : g->components()) {
                c->engineState().sequence = NextSequence();
                impl_->InsertBehaviour(c.get());
            }
        // A copy that is inactive, by its own flag or its parent's, gets its Awake when it is
        // first activated.
        if (go.activeInHierarchy()) {
            // Wakes object by object, parents first, unlike Adopt, which sorts the components of
            // all its trees by execution order.
            for (GameObject* g : created) {
                if (!g->activeInHierarchy()) continue;
                std::vector<Component*> comps;
                for (auto& c : g->components()) comps.push_back(c.get());
                for (Component* c : comps) AwakeAndEnable(*impl_, *c);
            }
        }
    }
    return go;
}

// The object stays whole until the frame drains the queue, so code later in the same frame can
// still use it. The flag makes a second call do nothing.
void Engine::Destroy(GameObject& go) {
    if (go.pendingDestroy) return;
    go.pendingDestroy = true;
    impl_->destroyObjects.emplace_back(&go);
}

void Engine::Destroy(Component& c) {
    if (c.engineState().pendingDestroy) return;
    if (&c == &c.gameObject().transform()) {
        Log::Error("a Transform cannot be destroyed on its own; destroy its object", &c);
        return;
    }
    c.engineState().pendingDestroy = true;
    impl_->destroyComponents.emplace_back(&c);
}

// Moves the whole tree, so calling it on a child takes the root and all siblings along. A tree in
// no scene is left as it is.
void Engine::DontDestroyOnLoad(GameObject& go) {
    GameObject& root = go.transform().root()->gameObject();
    Scene* from = root.scene();
    if (!from || from == dontDestroy_.get()) return;
    from->RemoveRoot(root);
    from->TransferSubtree(root, *dontDestroy_);
    dontDestroy_->AddRoot(root);
}

// A component that never had its Awake gets no OnDestroy, but it is still marked destroyed so that
// AwakeAndEnable cannot wake it later.
void DestroyComponentNow(Engine::Impl& impl, Component& c) {
    auto& st = c.engineState();
    if (st.enableCalled) {
        st.enableCalled = false;
        Guarded("OnDisable", &c, [&] { c.OnDisable(); });
    }
    if (st.awoken && !st.destroyed) {
        // Set before the callback, so a nested call for the same component does not run OnDestroy
        // twice.
        st.destroyed = true;
        Guarded("OnDestroy", &c, [&] { c.OnDestroy(); });
    }
    st.destroyed = true;
    // The entries are only marked dead, not erased, so these loops keep valid iterators.
    for (auto& r : impl.routines)
        if (!r.dead && r.ownerRaw == &c) impl.KillRoutine(r);
    for (auto& inv : impl.invokes)
        if (inv.ownerRaw == &c) inv.dead = true;
    impl.RemoveBehaviour(&c);
}

void DestroyObjectNow(Engine& engine, Engine::Impl& impl, GameObject& go) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        // Marks the whole subtree, so a Destroy call on one of these objects from a callback below
        // queues nothing.
        g->pendingDestroy = true;
        for (Transform* c : g->transform().children()) stack.push_back(&c->gameObject());
    }
    for (GameObject* g : subtree)
        for (size_t i = 0; i < engine.modules().size(); ++i) engine.modules()[i]->OnDestroying(*g);
    // All steps of the subtree run before anything is unlinked or freed, so an OnDestroy can still
    // reach its parent and children.
    for (GameObject* g : subtree) {
        std::vector<Component*> comps;
        for (auto& c : g->components()) comps.push_back(c.get());
        for (Component* c : comps) DestroyComponentNow(impl, *c);
    }
    Scene* scene = go.scene();
    if (Transform* p = go.transform().parent()) p->RemoveChildRaw(&go.transform());
    else if (scene) scene->RemoveRoot(go);
    go.transform().SetParentRaw(nullptr);
    // Free children before parents.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        // The list has parents before their descendants. For A with children B and C it holds A,
        // C, B, so the objects go in the order B, C, A.
        g->MarkDead();
        if (Scene* s = g->scene()) {
            auto owned = s->Release(*g);
            owned.reset();
        }
    }
}

// Acts at once instead of queuing, because Quit calls it and only Frame drains the queues.
void Engine::DestroyAllObjects() {
    for (Scene* s : loadedScenes())
        for (GameObject* root : s->rootObjects()) DestroyObjectNow(*this, *impl_, *root);
}

}  // namespace sk
