/*
 * Runs a frame as a fixed sequence: module FrameBegin hooks, queued Starts, Updates, routines, due
 * delayed calls, the two tween-related hooks, destroys, a requested scene load, the store commit
 * and the FrameEnd hooks. Destroys and scene requests made along the way wait in queues in Impl,
 * which Frame drains near its end. The routine and delayed-call methods forward to the containers
 * that Frame steps. Quit runs the quit steps and then tears down the loaded scenes without those
 * queues.
 */
#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/scene/EngineImpl.h"
#include "platform/scene/PrefsBatchScope.h"

namespace sk {

size_t Engine::routineCount() const {
    return impl_->routines.count();
}

// ---- routines and delayed calls -----------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    return impl_->routines.Start(owner, routine.Release());
}

void Engine::StopRoutine(RoutineHandle handle) {
    impl_->routines.Stop(handle);
}

void Engine::StopRoutines(Component& owner) {
    impl_->routines.StopAll(owner);
}

void Engine::WakeRoutine(uint64_t routine) {
    impl_->routines.Wake(routine);
}

bool Engine::RoutineExists(uint64_t routine) const {
    return impl_->routines.Exists(routine);
}

void Engine::Invoke(Component& owner, std::function<void()> fn, float seconds) {
    impl_->invokes.Add(owner, std::move(fn), seconds);
}

void Engine::CancelInvokes(Component& owner) {
    impl_->invokes.Cancel(owner);
}

void Engine::OnComponentGone(Component& c) {
    impl_->Forget(c);
}

// ---- the frame -----------------------------------------------------------------

void Engine::Frame(float unscaledDelta) {
    impl_->inFrame = true;
    // Every store write of the frame is saved at once, after the scene load and
    // before rendering: a killed process leaves the state of some frame's end.
    PrefsBatchScope saving(*this);
    // Set before any hook, so the whole frame works with one time. With timeScale 0.5, a delta of
    // 0.02 adds 0.01 to time and 0.02 to unscaledTime; with timeScale 0, time stands still but
    // frames are still counted.
    time_.unscaledDeltaTime = unscaledDelta;
    time_.deltaTime = unscaledDelta * time_.timeScale;
    time_.time += double(time_.deltaTime);
    time_.unscaledTime += double(unscaledDelta);
    time_.frameCount += 1;

    // Goes by index because a hook may ask for a module for the first time, which appends to
    // moduleOrder_; the new module then gets its hook in this same loop.
    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->FrameBegin(*this);

    // Pending starts, in execution order; starts queued by a start run too.
    for (int pass = 0; pass < 64 && !impl_->pendingStarts.empty(); ++pass) {
        // The list is taken first, since a Start may queue more; those run in the next pass, and
        // after 64 passes the rest wait for the next frame.
        auto starts = std::move(impl_->pendingStarts);
        impl_->pendingStarts.clear();
        std::vector<Component*> ready;
        for (auto& r : starts)
            if (Component* c = r.get()) {
                // Cleared even if the checks below skip the component, so that one disabled before
                // its Start is queued again by its next OnEnable.
                c->engineState().startQueued = false;
                ready.push_back(c);
            }
        std::stable_sort(ready.begin(), ready.end(), RunsBefore);
        for (Component* c : ready) {
            if (!c->alive()) continue;
            auto& st = c->engineState();
            if (st.started || st.destroyed || !c->enabled() || !st.enableCalled ||
                !c->gameObject().activeInHierarchy())
                continue;
            // Set before the call, so a Start that disables and enables its own component does not
            // queue it again.
            st.started = true;
            Guarded("Start", c, [&] { c->Start(); });
        }
    }

    // Update goes to the components whose type defines it that were enabled and
    // started when the step began, as long as they still are at their turn.
    impl_->updaters.ForEach([](Component& c) {
        // The hierarchy needs no check of its own: deactivating an object clears enableCalled on
        // its components.
        auto& st = c.engineState();
        if (!st.started || !st.enableCalled || st.destroyed || !c.enabled()) return;
        Guarded("Update", &c, [&c] { c.Update(); });
    });

    impl_->routines.Step();
    // Delayed calls due by now, in due order.
    impl_->invokes.RunDue();

    // Two loops, so that every module has finished AfterRoutines before the first AfterTweens
    // runs.
    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->AfterRoutines(*this);
    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->AfterTweens(*this);

    // Destroys, then a scene load.
    for (int pass = 0; pass < 16; ++pass) {
        // OnDisable and OnDestroy may queue further destroys, hence the passes; what is left after
        // 16 stays queued for the next frame.
        if (impl_->destroyComponents.empty() && impl_->destroyObjects.empty()) break;
        auto comps = std::move(impl_->destroyComponents);
        impl_->destroyComponents.clear();
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c || c->engineState().destroyed) continue;
            GameObject& go = c->gameObject();
            DestroyComponentNow(*impl_, *c);
            c->MarkDead();
            go.DetachComponent(*c).reset();
        }
        auto objs = std::move(impl_->destroyObjects);
        impl_->destroyObjects.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyObjectNow(*this, *impl_, *g);
    }
    if (impl_->pendingLoad) {
        // Taken out and cleared before loading, so a request made by an Awake of the new scene
        // survives until the next frame's end.
        auto load = *impl_->pendingLoad;
        impl_->pendingLoad.reset();
        std::function<void()> atSwitch = std::move(impl_->pendingSwitchStep);
        impl_->pendingSwitchStep = nullptr;
        std::string name;
        if (auto* s = std::get_if<std::string>(&load)) {
            name = *s;
        } else {
            int idx = std::get<int>(load);
            const auto& list = buildList();
            // With three scenes in the list, 0 to 2 are valid; index 3 is reported and leaves the
            // name empty, which skips the load.
            if (idx < 0 || size_t(idx) >= list.size()) {
                std::string msg = "no scene at build index " + std::to_string(idx);
                Log::Error(msg);
                if (onLoadFailed) onLoadFailed(msg);
                name.clear();
            } else {
                name = list[size_t(idx)];
            }
        }
        if (!name.empty()) {
            try {
                LoadSceneNow(name, atSwitch);
            } catch (const std::exception& e) {
                Log::Error(std::string("scene ") + name + " failed to load: " + e.what());
                if (onLoadFailed) onLoadFailed(e.what());
            }
        }
    }

    saving.Commit();
    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->FrameEnd(*this);
    impl_->inFrame = false;
}

void Engine::Quit() {
    if (quitting_) return;
    quitting_ = true;
    // The quit steps and the teardown are saved together.
    PrefsBatchScope saving(*this, false);
    // Collected before the first call, because a quit step may change the set of components; a Ref
    // whose component is gone is skipped.
    std::vector<Ref<Component>> all;
    impl_->quitters.ForEach([&all](Component& c) {
        if (c.engineState().awoken && c.gameObject().activeInHierarchy()) all.emplace_back(&c);
    });
    for (auto& r : all)
        if (Component* c = r.get()) Guarded("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
    DestroyAllObjects();
}

}  // namespace sk
