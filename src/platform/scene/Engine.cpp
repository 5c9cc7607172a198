#include "platform/scene/Engine.h"

#include <atomic>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/EngineImpl.h"
#include "platform/scene/Journal.h"
#include "platform/scene/PrefsBatchScope.h"

#ifndef SK_DEFAULT_ASSETS_DIR
#define SK_DEFAULT_ASSETS_DIR "assets"
#endif

namespace sk {

namespace {

// Function-local, so that registrations from static initialisers in any unit find
// it constructed.
std::multimap<int, void (*)(Engine&)>& StandardModules() {
    static std::multimap<int, void (*)(Engine&)> modules;
    return modules;
}

}  // namespace

// ---- construction ------------------------------------------------------------

Engine::Engine(EngineConfig config) : impl_(std::make_unique<Impl>(time_)) {
    impl_->previous = TryCurrent();
    SetCurrent(this);
    std::filesystem::path assetsDir = config.assetsDir;
    if (assetsDir.empty()) {
        if (const char* env = std::getenv("STALLKEEPER_ASSETS"); env && *env) assetsDir = env;
        else assetsDir = SK_DEFAULT_ASSETS_DIR;
    }
    impl_->assets = std::make_unique<AssetDatabase>(assetsDir);
    impl_->prefs = std::make_unique<MemoryPrefsStore>();
    impl_->random = std::make_unique<RandomSource>(config.seed);
    impl_->clock = std::make_unique<SystemClock>();
    impl_->culture = std::make_unique<Culture>(Culture::FromEnvironment());
    active_ = std::make_unique<Scene>("Untitled", -1);
    active_->SetLive(true);
    dontDestroy_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    dontDestroy_->SetLive(true);
    // Input is polled first each frame, then the UI turns it into clicks: the two
    // layers register their modules with ranks in that order.
    for (const auto& [rank, create] : StandardModules()) create(*this);
    Module<Journal>();
}

Engine::~Engine() {
    quitting_ = true;
    // Disable and destroy steps run, so that subscribers leave static events.
    DestroyAllObjects();
    impl_->routines.StopEverything();
    impl_->invokes.Clear();
    impl_->updaters.Clear();
    impl_->quitters.Clear();
    active_.reset();
    dontDestroy_.reset();
    // The latest first: a module may use one made before it as it goes.
    for (auto it = moduleOrder_.rbegin(); it != moduleOrder_.rend(); ++it)
        for (auto& m : modules_)
            if (m.get() == *it) m.reset();
    modules_.clear();
    moduleOrder_.clear();
    SetCurrent(impl_->previous);
}

// The engine is the one object host.
Engine& Engine::Current() { return static_cast<Engine&>(ObjectHost::Current()); }

Engine* Engine::TryCurrent() { return static_cast<Engine*>(ObjectHost::TryCurrent()); }

size_t Engine::NewModuleIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

bool Engine::AddStandardModule(int rank, void (*create)(Engine&)) {
    StandardModules().emplace(rank, create);
    return true;
}

AssetDatabase& Engine::assets() { return *impl_->assets; }
PrefsStore& Engine::prefs() { return *impl_->prefs; }
void Engine::SetPrefs(std::unique_ptr<PrefsStore> store) { impl_->prefs = std::move(store); }
RandomSource& Engine::random() { return *impl_->random; }
Clock& Engine::clock() { return *impl_->clock; }
void Engine::SetClock(std::unique_ptr<Clock> clock) { impl_->clock = std::move(clock); }
Culture& Engine::culture() { return *impl_->culture; }
void Engine::SetCulture(const Culture& culture) { impl_->culture = std::make_unique<Culture>(culture); }

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    if (active_) out.push_back(active_.get());
    if (dontDestroy_) out.push_back(dontDestroy_.get());
    return out;
}

const std::vector<std::string>& Engine::buildList() { return impl_->assets->BuildList(); }

// ---- scenes --------------------------------------------------------------------

void Engine::RequestLoadScene(const std::string& name, std::function<void()> atSwitch) {
    impl_->pendingLoad = name;
    impl_->pendingSwitchStep = std::move(atSwitch);
}
void Engine::RequestLoadScene(int buildIndex) {
    impl_->pendingLoad = buildIndex;
    impl_->pendingSwitchStep = nullptr;
}

void Engine::LoadSceneNow(const std::string& name, const std::function<void()>& atSwitch) {
    SceneLoader loader(*impl_->assets);
    auto roots = loader.LoadSceneFile(name);
    // Outside a frame the switch and the new scene's first steps are saved as one;
    // inside one they are part of the frame's batch.
    PrefsBatchScope saving(*this);
    if (atSwitch) atSwitch();
    int index = -1;
    try {
        const auto& list = impl_->assets->BuildList();
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == name) index = int(i);
    } catch (const LoadError&) {
        // A scene outside the build list (or with no list at all) has no index.
    }
    // Unload the old scene: disable and destroy steps run for each of its objects.
    if (active_) {
        for (GameObject* root : active_->rootObjects()) DestroyObjectNow(*this, *impl_, *root);
    }
    impl_->pendingStarts.erase(
        std::remove_if(impl_->pendingStarts.begin(), impl_->pendingStarts.end(),
                       [](const Ref<Component>& r) { return !r; }),
        impl_->pendingStarts.end());
    auto old = std::move(active_);
    active_ = std::make_unique<Scene>(name, index);
    active_->SetLive(true);
    old.reset();
    Module<Journal>().RecordSceneLoad(name);
    Adopt(*active_, std::move(roots));
    for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->OnSceneLoaded(*active_);
}

// ---- facades -------------------------------------------------------------------

GameObject& Instantiate(GameObject& original, Transform* parent) {
    return Engine::Current().Instantiate(original, parent);
}

Component& InstantiateComponent(Component& original, Transform* parent) {
    GameObject& src = original.gameObject();
    size_t index = 0;
    for (size_t i = 0; i < src.components().size(); ++i)
        if (src.components()[i].get() == &original) index = i;
    GameObject& copy = Engine::Current().Instantiate(src, parent);
    return *copy.components().at(index);
}

void Destroy(GameObject& go) { Engine::Current().Destroy(go); }
void Destroy(Component& c) { Engine::Current().Destroy(c); }
void DontDestroyOnLoad(GameObject& go) { Engine::Current().DontDestroyOnLoad(go); }

void SceneManager::LoadScene(const std::string& name) { Engine::Current().RequestLoadScene(name); }
void SceneManager::LoadScene(const std::string& name, std::function<void()> atSwitch) {
    Engine::Current().RequestLoadScene(name, std::move(atSwitch));
}
void SceneManager::LoadScene(int buildIndex) { Engine::Current().RequestLoadScene(buildIndex); }
Scene& SceneManager::GetActiveScene() { return *Engine::Current().activeScene(); }
int SceneManager::sceneCountInBuildSettings() { return int(Engine::Current().buildList().size()); }

}  // namespace sk
