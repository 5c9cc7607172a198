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
#include "platform/scene/CallbackList.h"
#include "platform/scene/DelayedCalls.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RoutineScheduler.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/PrefsStore.h"

namespace sk {

struct Engine::Impl {
    explicit Impl(const TimeState& time) : routines(time), invokes(time) {}

    std::unique_ptr<AssetDatabase> assets;
    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<RandomSource> random;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Culture> culture;
    Engine* previous = nullptr;

    // The components each callback goes to: Update to the enabled ones whose type
    // defines it, the quit step to the live ones whose type defines that.
    CallbackList updaters{0};
    CallbackList quitters{1};
    std::vector<Ref<Component>> pendingStarts;

    RoutineScheduler routines;
    DelayedCalls invokes;

    std::vector<GameObject*> subtreeScratch, stackScratch;  // for DestroyObjectNow

    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    std::optional<std::variant<std::string, int>> pendingLoad;
    std::function<void()> pendingSwitchStep;
    bool inFrame = false;

    // A component joins the engine (its sequence is set).
    void Register(Component& c) {
        if (c.type().Defines(kDefinesApplicationQuit)) quitters.Add(c);
    }
    // OnEnable is about to run, or OnDisable: enableCalled has just changed.
    void Enabled(Component& c) {
        if (c.type().Defines(kDefinesUpdate)) updaters.Add(c);
    }
    void Disabled(Component& c) { updaters.Remove(c); }
    // The component is destroyed: it leaves every list, its routines end and its
    // delayed calls are dropped.
    void Forget(Component& c) {
        updaters.Drop(c);
        quitters.Drop(c);
        routines.StopAll(c);
        invokes.Drop(c);
    }
};

// Awake (once) and OnEnable for a component whose object is active (EngineLifecycle.cpp).
void AwakeAndEnable(Engine::Impl& impl, Component& c);
// The disable and destroy steps, at once (EngineObjects.cpp).
void DestroyComponentNow(Engine::Impl& impl, Component& c);
void DestroyObjectNow(Engine& engine, Engine::Impl& impl, GameObject& go);

}  // namespace sk
