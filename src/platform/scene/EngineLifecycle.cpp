/*
 * Takes components through Awake, OnEnable, the queue for Start and OnDisable when objects are
 * activated, components are enabled or added, or whole trees join a scene. These paths share the
 * flags in engineState: awoken lets Awake run once, enableCalled pairs OnEnable with OnDisable,
 * and startQueued keeps a component from being queued twice. The flags are set before the callback
 * runs, so a callback that re-enters this code does not repeat its own step. Start itself is
 * called by the frame loop.
 */
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/core/Scene.h"
#include "platform/scene/EngineImpl.h"

namespace sk {

// ---- lifecycle dispatch --------------------------------------------------------

namespace {

// Lists parents before children and stops at an object whose own flag is off, since nothing below
// it changes. For A with children B (on) and C (off, with a child D), the result is A, B.
void CollectActiveSubtree(GameObject& go, std::vector<GameObject*>& out) {
    if (!go.activeSelf()) return;
    out.push_back(&go);
    for (Transform* c : go.transform().children()) CollectActiveSubtree(c->gameObject(), out);
}

}  // namespace

static void QueueStart(Engine::Impl& impl, Component& c) {
    auto& st = c.engineState();
    if (st.started || st.startQueued) return;
    st.startQueued = true;
    impl.pendingStarts.emplace_back(&c);
}

// A disabled component on an active object still gets its Awake; its OnEnable and Start wait until
// it is enabled.
void AwakeAndEnable(Engine::Impl& impl, Component& c) {
    auto& st = c.engineState();
    if (st.destroyed || !c.gameObject().activeInHierarchy()) return;
    if (!st.awoken) {
        st.awoken = true;
        Guarded("Awake", &c, [&] { c.Awake(); });
    }
    // Checked afresh because Awake may have disabled, destroyed or deactivated the component, or
    // already led to its OnEnable through a nested call.
    if (c.alive() && c.enabled() && !st.enableCalled && c.gameObject().activeInHierarchy()) {
        st.enableCalled = true;
        Guarded("OnEnable", &c, [&] { c.OnEnable(); });
        QueueStart(impl, c);
    }
}

void Engine::OnActiveChanged(GameObject& go, bool wasActiveInHierarchy) {
    bool now = go.activeInHierarchy();
    // Switching on a child of an inactive parent ends here, as its activeInHierarchy stays false.
    if (now == wasActiveInHierarchy) return;
    std::vector<GameObject*> objs;
    // The subtree of objects whose activeInHierarchy flipped: go and its self-active
    // descendants.
    bool saved = go.activeSelf();
    // When go is being switched off its own flag is already false and would end the walk at once.
    // The real value is back before any callback runs.
    go.SetActiveSelfRaw(true);
    CollectActiveSubtree(go, objs);
    go.SetActiveSelfRaw(saved);
    if (now) {
        for (GameObject* g : objs) {
            // Copy: a step may add components.
            std::vector<Component*> comps;
            for (auto& c : g->components()) comps.push_back(c.get());
            for (Component* c : comps) AwakeAndEnable(*impl_, *c);
        }
    } else {
        for (GameObject* g : objs) {
            for (auto& c : g->components()) {
                auto& st = c->engineState();
                if (st.enableCalled) {
                    st.enableCalled = false;
                    Component* raw = c.get();
                    Guarded("OnDisable", raw, [&] { raw->OnDisable(); });
                }
            }
        }
        // Deactivation ends the routines of every owner now inactive. Disabling a component alone
        // does not stop its routines.
        for (auto& r : impl_->routines) {
            if (r.dead) continue;
            Component* owner = r.owner.get();
            if (!owner || !owner->gameObject().activeInHierarchy()) impl_->KillRoutine(r);
        }
        for (GameObject* g : objs)
            for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->OnDeactivated(*g);
    }
}

void Engine::OnComponentEnabledChanged(Component& c) {
    auto& st = c.engineState();
    // Before Awake, or while the object is inactive, a change has no effect here; AwakeAndEnable
    // reads the enabled flag once the object becomes active.
    if (!st.awoken || st.destroyed || !c.gameObject().activeInHierarchy()) return;
    if (c.enabled() && !st.enableCalled) {
        st.enableCalled = true;
        Guarded("OnEnable", &c, [&] { c.OnEnable(); });
        QueueStart(*impl_, c);
    } else if (!c.enabled() && st.enableCalled) {
        st.enableCalled = false;
        Guarded("OnDisable", &c, [&] { c.OnDisable(); });
    }
}

void Engine::OnComponentAdded(Component& c) {
    // The sequence must be set before the insertion, which sorts by it among components of equal
    // execution order.
    c.engineState().sequence = NextSequence();
    impl_->InsertBehaviour(&c);
    AwakeAndEnable(*impl_, c);
}

void Engine::Adopt(Scene& scene, std::vector<std::unique_ptr<GameObject>> roots) {
    std::vector<GameObject*> all;
    for (auto& root : roots) {
        std::vector<GameObject*> stack{root.get()};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            all.push_back(g);
            auto& kids = g->transform().children();
            // Pushed in reverse so that the first child is popped first; the sequence numbers
            // given below then follow the hierarchy from top to bottom.
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
        }
        GameObject* raw = root.get();
        scene.Adopt(std::move(root));
        scene.AddRoot(*raw);
    }
    // A detached tree is owned through its root; in a scene every node is owned by
    // the scene.
    for (GameObject* g : all)
        if (g->scene() != &scene) scene.Adopt(std::unique_ptr<GameObject>(g));
    std::vector<Component*> toWake;
    for (GameObject* g : all) {
        g->SetScene(&scene);
        for (auto& c : g->components()) {
            c->engineState().sequence = NextSequence();
            impl_->behaviours.push_back(c.get());
            if (g->activeInHierarchy()) toWake.push_back(c.get());
        }
    }
    std::stable_sort(impl_->behaviours.begin(), impl_->behaviours.end(), RunsBefore);
    // Sorted across all the trees: a component of order -10 deep in one tree wakes before one of
    // order 0 on a root. By now every object has its scene, so an Awake can reach the others.
    std::stable_sort(toWake.begin(), toWake.end(), RunsBefore);
    for (Component* c : toWake) {
        if (!c->alive()) continue;
        AwakeAndEnable(*impl_, *c);
    }
}

}  // namespace sk
