// The engine instance: scenes, the frame loop, lifecycle dispatch, routines and
// delayed calls, and the modules (input, physics, UI, tweens, services) that hook
// into fixed points of a frame. One engine is current at a time; game code reaches
// it through the static facades (Time, Prefs, Random, SceneManager, ...).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ObjectHost.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/store/PrefsStore.h"

namespace sk {

class Engine;
class GameObject;
class Component;
class Scene;
class Transform;
class AssetDatabase;
class PrefsStore;
class RandomSource;
class Clock;
class Culture;

// A part of the engine that hooks into the frame. Hooks run in registration order.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void FrameBegin(Engine&) {}        // input polling, UI events
    virtual void AfterRoutines(Engine&) {}     // tweens
    virtual void AfterTweens(Engine&) {}       // trigger contacts
    virtual void FrameEnd(Engine&) {}          // rendering
    virtual void OnDeactivated(GameObject&) {} // left the active hierarchy
    virtual void OnDestroying(GameObject&) {}  // about to be destroyed
    virtual void OnSceneLoaded(Scene&) {}
    // After the outermost batch of store writes was committed: `failure` says why the
    // store could not save it, if it could not; `showNotice` is false while quitting.
    virtual void OnPrefsCommitted(Engine&, const std::optional<PrefsWriteFailure>& failure,
                                  bool showNotice) {
        (void)failure;
        (void)showNotice;
    }
};

struct EngineConfig {
    std::filesystem::path assetsDir;  // empty: the built-in assets folder
    uint64_t seed = 0;
};

class Engine : public ObjectHost {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine() override;
    Engine(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // ---- services (owned; replaceable for tests) ----
    AssetDatabase& assets();
    PrefsStore& prefs();
    void SetPrefs(std::unique_ptr<PrefsStore> store);
    RandomSource& random();
    Clock& clock();
    void SetClock(std::unique_ptr<Clock> clock);
    Culture& culture();
    void SetCulture(const Culture& culture);

    // Modules are found by a number each module type draws once, so that the lookups
    // game code makes every frame (the input, the tweens) cost an index.
    template <class T>
    T& Module() {
        const size_t index = ModuleIndex<T>();
        if (index < modules_.size() && modules_[index]) return static_cast<T&>(*modules_[index]);
        auto m = std::make_unique<T>();
        T& ref = *m;
        moduleOrder_.push_back(m.get());
        if (index >= modules_.size()) modules_.resize(index + 1);
        modules_[index] = std::move(m);
        return ref;
    }
    template <class T>
    T* FindModule() {
        const size_t index = ModuleIndex<T>();
        return index < modules_.size() ? static_cast<T*>(modules_[index].get()) : nullptr;
    }
    const std::vector<EngineModule*>& modules() const { return moduleOrder_; }
    // Modules that the layers above register, from a static initialiser, for every
    // engine to create as it starts, lowest rank first. Returns true.
    static bool AddStandardModule(int rank, void (*create)(Engine&));

    // ---- time and the frame ----
    TimeState& time() override { return time_; }
    // Runs one frame of `unscaledDelta` real seconds.
    void Frame(float unscaledDelta);
    // Quit steps on every component, then the scenes are unloaded.
    void Quit();
    bool quitting() const { return quitting_; }

    // ---- scenes ----
    // Loads at the end of the current frame (or at once outside a frame, when `now`).
    // `atSwitch`, when given, runs at the switch itself: after the new scene's file was
    // read, while the old scene is still whole, with nothing of the frame left to run
    // in between. A later request replaces an earlier one of the same frame.
    void RequestLoadScene(const std::string& name, std::function<void()> atSwitch = {});
    void RequestLoadScene(int buildIndex);
    // Loads and starts a scene right away: lifecycle steps up to Awake/OnEnable run;
    // Starts run at the beginning of the next frame. Throws LoadError (nothing changes).
    void LoadSceneNow(const std::string& name, const std::function<void()>& atSwitch = {});
    Scene* activeScene() const { return active_.get(); }
    Scene& dontDestroyScene() { return *dontDestroy_; }
    std::vector<Scene*> loadedScenes() const override;
    const std::vector<std::string>& buildList();
    // Called when a scene load fails at the end of a frame.
    std::function<void(const std::string&)> onLoadFailed;

    // ---- objects ----
    GameObject& CreateObject(std::string name, Transform* parent) override;
    GameObject& Instantiate(GameObject& original, Transform* parent);
    void Destroy(GameObject& go);
    void Destroy(Component& c);
    void DontDestroyOnLoad(GameObject& go);
    // Makes detached trees live in `scene` (Awake and OnEnable in execution order).
    void Adopt(Scene& scene, std::vector<std::unique_ptr<GameObject>> roots);

    // ---- lifecycle hooks used by GameObject, Transform and Component ----
    void OnActiveChanged(GameObject& go, bool wasActiveInHierarchy) override;
    void OnComponentEnabledChanged(Component& c) override;
    void OnComponentAdded(Component& c) override;
    uint64_t NextSequence() { return ++sequence_; }

    // ---- routines and delayed calls ----
    RoutineHandle StartRoutine(Component& owner, Routine routine) override;
    void StopRoutine(RoutineHandle handle) override;
    void StopRoutines(Component& owner) override;
    void Invoke(Component& owner, std::function<void()> fn, float seconds) override;
    void CancelInvokes(Component& owner) override;
    void WakeRoutine(uint64_t routine) override;
    bool RoutineExists(uint64_t routine) const override;
    void OnComponentGone(Component& c) override;
    size_t routineCount() const;

    struct Impl;  // internal state; public only so the .cpp's helpers can name it

private:
    static size_t NewModuleIndex();
    template <class T>
    static size_t ModuleIndex() {
        static const size_t index = NewModuleIndex();
        return index;
    }

    // Disable and destroy steps for every object of every loaded scene, at once.
    void DestroyAllObjects();

    std::unique_ptr<Impl> impl_;
    TimeState time_;
    std::vector<std::unique_ptr<EngineModule>> modules_;  // by ModuleIndex
    std::vector<EngineModule*> moduleOrder_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> dontDestroy_;
    uint64_t sequence_ = 0;
    bool quitting_ = false;
    friend class PrefsBatchScope;
    int prefsBatchDepth_ = 0;  // open PrefsBatchScopes
};

// Game-facing object functions.
GameObject& Instantiate(GameObject& original, Transform* parent = nullptr);
// Clones the component's whole object and returns the matching component of the copy.
Component& InstantiateComponent(Component& original, Transform* parent = nullptr);
template <class T>
    requires(!std::is_same_v<T, GameObject>)
T& Instantiate(T& component, Transform* parent = nullptr) {
    return static_cast<T&>(InstantiateComponent(component, parent));
}
void Destroy(GameObject& go);
void Destroy(Component& c);
void DontDestroyOnLoad(GameObject& go);

class SceneManager {
public:
    static void LoadScene(const std::string& name);
    // Loads `name` at the end of the frame and runs `atSwitch` at the switch (see
    // Engine::RequestLoadScene): what the old scene does in the rest of the frame
    // comes before it.
    static void LoadScene(const std::string& name, std::function<void()> atSwitch);
    static void LoadScene(int buildIndex);
    static Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
};

}  // namespace sk
