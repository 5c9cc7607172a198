// The engine's internal state and the steps that its parts share: Engine.cpp
// (construction, services, scene loads), EngineLifecycle.cpp (lifecycle dispatch),
// EngineObjects.cpp (creating, cloning and destroying objects) and EngineFrame.cpp
// (the frame loop, routines and delayed calls). Only those files include it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Culture.h"
#include "platform/core/RandomSource.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/PrefsStore.h"

namespace sk {

inline int OrderOf(const Component& c) { return c.type().executionOrder; }

inline bool RunsBefore(const Component* a, const Component* b) {
    int oa = OrderOf(*a), ob = OrderOf(*b);
    if (oa != ob) return oa < ob;
    return a->engineState().sequence < b->engineState().sequence;
}

struct Engine::Impl {
    std::unique_ptr<AssetDatabase> assets;
    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<RandomSource> random;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Culture> culture;
    Engine* previous = nullptr;

    // Every component of a live object, in execution order then creation order.
    std::vector<Component*> behaviours;
    std::vector<Ref<Component>> pendingStarts;

    struct RoutineEntry {
        uint64_t id;
        Ref<Component> owner;
        Component* ownerRaw;
        Routine::Handle handle;
        bool dead = false;
    };
    std::vector<RoutineEntry> routines;
    uint64_t nextRoutineId = 0;

    struct InvokeEntry {
        Ref<Component> owner;
        Component* ownerRaw;
        double at;
        uint64_t order;
        std::function<void()> fn;
        bool dead = false;
    };
    std::vector<InvokeEntry> invokes;
    uint64_t nextInvoke = 0;

    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    std::optional<std::variant<std::string, int>> pendingLoad;
    std::function<void()> pendingSwitchStep;
    bool inFrame = false;

    void InsertBehaviour(Component* c) {
        auto it = std::upper_bound(behaviours.begin(), behaviours.end(), c, RunsBefore);
        behaviours.insert(it, c);
    }
    void RemoveBehaviour(Component* c) {
        auto it = std::lower_bound(behaviours.begin(), behaviours.end(), c, RunsBefore);
        if (it != behaviours.end() && *it == c) {
            behaviours.erase(it);
            return;
        }
        behaviours.erase(std::remove(behaviours.begin(), behaviours.end(), c), behaviours.end());
    }
    uint64_t runningRoutine = 0;  // the routine being resumed right now, if any
    void KillRoutine(RoutineEntry& r) {
        if (r.dead) return;
        r.dead = true;
        // A routine that stops itself (or deactivates its own object) is still on the
        // stack; its frame is freed once it has suspended.
        if (r.id == runningRoutine) return;
        if (r.handle) r.handle.destroy();
        r.handle = {};
    }
};

// Awake (once) and OnEnable for a component whose object is active (EngineLifecycle.cpp).
void AwakeAndEnable(Engine::Impl& impl, Component& c);
// The disable and destroy steps, at once (EngineObjects.cpp).
void DestroyComponentNow(Engine::Impl& impl, Component& c);
void DestroyObjectNow(Engine& engine, Engine::Impl& impl, GameObject& go);

}  // namespace sk
