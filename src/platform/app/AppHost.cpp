#include "platform/app/AppHost.h"

#include <stdexcept>
#include <system_error>

#include "platform/scene/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/store/SqlitePrefsStore.h"

namespace sk {

namespace {

// The engine owns its clock; the host's clock must outlive every launch, so each
// engine gets a view of it.
class ClockView : public Clock {
public:
    explicit ClockView(const Clock& clock) : clock_(clock) {}
    DateTime Now() const override { return clock_.Now(); }

private:
    const Clock& clock_;
};

Culture CultureFor(const std::string& name) {
    return name.empty() ? Culture::FromEnvironment() : Culture::Get(name);
}

}  // namespace

AppHost::AppHost(AppOptions options)
    : options_(std::move(options)), culture_(CultureFor(options_.culture)) {
    if (options_.headless) {
        auto manual = std::make_unique<ManualClock>(options_.now.value_or(kDefaultStart));
        manualClock_ = manual.get();
        clock_ = std::move(manual);
    } else {
        clock_ = std::make_unique<SystemClock>();
    }
}

AppHost::~AppHost() {
    Stop();
}

Engine& AppHost::Start() {
    if (engine_) throw std::logic_error("the game is already running");
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    // Every launch after the first draws other numbers, as a real relaunch would,
    // while the whole run still follows from the one seed.
    uint64_t seed = options_.seed + uint64_t(launches_) * 0x9E3779B97F4A7C15ull;
    auto engine = std::make_unique<Engine>(EngineConfig{options_.assetsDir, seed});
    try {
        engine->SetPrefs(std::make_unique<SqlitePrefsStore>(options_.dataDir));
    } catch (...) {
        // The engine made itself current; dropping it here restores the previous one.
        engine.reset();
        throw;
    }
    engine->SetClock(std::make_unique<ClockView>(*clock_));
    engine->SetCulture(culture_);
    AnalyticsModule::SetDataDir(options_.dataDir);
    engine_ = std::move(engine);
    ++launches_;
    if (onStarted) onStarted(*engine_);
    return *engine_;
}

Engine& AppHost::Launch() {
    Engine& e = Start();
    const auto& list = e.buildList();
    if (list.empty()) throw std::runtime_error("the build list (scenes/build.json) names no scene");
    e.LoadSceneNow(list.front());
    return e;
}

void AppHost::Quit() {
    if (!engine_) return;
    engine_->Quit();
    Destroy();
}

void AppHost::Stop() {
    if (!engine_) return;
    Destroy();
}

void AppHost::Destroy() {
    if (onStopping) onStopping(*engine_);
    engine_.reset();
}

Engine& AppHost::engine() {
    if (!engine_) throw std::logic_error("the game is not running");
    return *engine_;
}

void AppHost::Frame(float seconds) {
    Engine& e = engine();
    if (manualClock_) manualClock_->Advance(double(seconds));
    e.Frame(seconds);
    if (e.quitting()) Destroy();
}

void AppHost::SetCulture(const Culture& culture) {
    culture_ = culture;
    if (engine_) engine_->SetCulture(culture_);
}

}  // namespace sk
