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

namespace {

constexpr double kTimeEpsilon = 1e-6;

}  // namespace

size_t Engine::routineCount() const {
    size_t n = 0;
    for (auto& r : impl_->routines)
        if (!r.dead) ++n;
    return n;
}

// ---- routines and delayed calls -----------------------------------------------

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Error("a routine cannot start on an inactive object", &owner);
        h.destroy();
        return {};
    }
    uint64_t id = ++impl_->nextRoutineId;
    bool ok = RunGuarded("routine", &owner, [&] {
        h.resume();
        if (h.promise().error) std::rethrow_exception(h.promise().error);
    });
    if (!ok || h.done()) {
        h.destroy();
        return {id};
    }
    impl_->routines.push_back({id, Ref<Component>(&owner), &owner, h});
    return {id};
}

void Engine::StopRoutine(RoutineHandle handle) {
    for (auto& r : impl_->routines)
        if (r.id == handle.id) impl_->KillRoutine(r);
}

void Engine::StopRoutines(Component& owner) {
    for (auto& r : impl_->routines)
        if (r.ownerRaw == &owner) impl_->KillRoutine(r);
}

void Engine::Invoke(Component& owner, std::function<void()> fn, float seconds) {
    impl_->invokes.push_back(
        {Ref<Component>(&owner), &owner, time_.time + double(seconds), ++impl_->nextInvoke, std::move(fn)});
}

void Engine::CancelInvokes(Component& owner) {
    for (auto& inv : impl_->invokes)
        if (inv.ownerRaw == &owner) inv.dead = true;
}

// ---- the frame -----------------------------------------------------------------

void Engine::Frame(float unscaledDelta) {
    impl_->inFrame = true;
    // Every store write of the frame is saved at once, after the scene load and
    // before rendering: a killed process leaves the state of some frame's end.
    PrefsBatchScope saving(*this);
    time_.unscaledDeltaTime = unscaledDelta;
    time_.deltaTime = unscaledDelta * time_.timeScale;
    time_.time += double(time_.deltaTime);
    time_.unscaledTime += double(unscaledDelta);
    time_.frameCount += 1;

    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->FrameBegin(*this);

    // Pending starts, in execution order; starts queued by a start run too.
    for (int pass = 0; pass < 64 && !impl_->pendingStarts.empty(); ++pass) {
        auto starts = std::move(impl_->pendingStarts);
        impl_->pendingStarts.clear();
        std::vector<Component*> ready;
        for (auto& r : starts)
            if (Component* c = r.get()) {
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
            st.started = true;
            Guarded("Start", c, [&] { c->Start(); });
        }
    }

    {
        std::vector<Ref<Component>> snapshot;
        snapshot.reserve(impl_->behaviours.size());
        for (Component* c : impl_->behaviours) {
            auto& st = c->engineState();
            if (st.started && st.enableCalled && !st.destroyed) snapshot.emplace_back(c);
        }
        for (auto& r : snapshot) {
            Component* c = r.get();
            if (!c) continue;
            auto& st = c->engineState();
            if (!st.enableCalled || st.destroyed || !c->enabled()) continue;
            Guarded("Update", c, [&] { c->Update(); });
        }
    }

    // Routines.
    size_t n = impl_->routines.size();
    for (size_t i = 0; i < n; ++i) {
        auto* r = &impl_->routines[i];
        if (r->dead) continue;
        Component* owner = r->owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            impl_->KillRoutine(*r);
            continue;
        }
        const RoutineWait& w = r->handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None: ready = true; break;
            case RoutineWait::Kind::Scaled: ready = time_.time + kTimeEpsilon >= w.until; break;
            case RoutineWait::Kind::Realtime:
                ready = time_.unscaledTime + kTimeEpsilon >= w.until;
                break;
            case RoutineWait::Kind::Frame: ready = time_.frameCount > w.frame; break;
            case RoutineWait::Kind::Until: {
                RunGuarded("routine wait", owner, [&] { ready = !w.done || w.done(); });
                break;
            }
        }
        if (!ready) continue;
        Routine::Handle h = r->handle;
        impl_->runningRoutine = r->id;
        bool ok = RunGuarded("routine", owner, [&] {
            h.resume();
            if (h.promise().error) std::rethrow_exception(h.promise().error);
        });
        impl_->runningRoutine = 0;
        r = &impl_->routines[i];  // the vector may have grown
        if (r->dead) {
            if (r->handle) r->handle.destroy();
            r->handle = {};
        } else if (!ok || h.done()) {
            impl_->KillRoutine(*r);
        }
    }
    std::erase_if(impl_->routines, [](const Impl::RoutineEntry& r) { return r.dead; });

    // Delayed calls due by now, in due order.
    {
        std::vector<size_t> due;
        for (size_t i = 0; i < impl_->invokes.size(); ++i) {
            auto& inv = impl_->invokes[i];
            if (!inv.dead && time_.time + kTimeEpsilon >= inv.at) due.push_back(i);
        }
        std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
            auto& x = impl_->invokes[a];
            auto& y = impl_->invokes[b];
            return x.at != y.at ? x.at < y.at : x.order < y.order;
        });
        std::vector<std::pair<Ref<Component>, std::function<void()>>> calls;
        for (size_t i : due) {
            auto& inv = impl_->invokes[i];
            inv.dead = true;
            calls.emplace_back(inv.owner, std::move(inv.fn));
        }
        std::erase_if(impl_->invokes, [](const Impl::InvokeEntry& e) { return e.dead; });
        for (auto& [owner, fn] : calls) {
            Component* c = owner.get();
            if (!c) continue;
            Guarded("delayed call", c, fn);
        }
    }

    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->AfterRoutines(*this);
    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->AfterTweens(*this);

    // Destroys, then a scene load.
    for (int pass = 0; pass < 16; ++pass) {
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
    std::vector<Ref<Component>> all;
    for (Component* c : impl_->behaviours)
        if (c->engineState().awoken && c->gameObject().activeInHierarchy()) all.emplace_back(c);
    for (auto& r : all)
        if (Component* c = r.get()) Guarded("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
    DestroyAllObjects();
}

}  // namespace sk
