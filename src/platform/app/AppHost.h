// What one launch of the game is, shared by the headless runner and the desktop
// executable: a fresh engine per launch, wired to the preferences store and the
// analytics file in the data directory, the wall clock, the culture and the seed.
// The host outlives its launches, so a quit followed by a launch is a player closing
// and reopening the game: the data directory, and headless the wall clock, carry on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Culture.h"

namespace sk {

class Engine;

struct AppOptions {
    std::filesystem::path dataDir;  // created if missing
    uint64_t seed = 0;
    std::string culture;  // empty: from the environment
    // Headless: where the wall clock starts (empty: kDefaultStart). The desktop
    // always reads the system clock.
    std::optional<DateTime> now;
    bool headless = true;
    std::filesystem::path assetsDir;  // empty: the engine's default assets folder
};

class AppHost {
public:
    // The headless wall clock's start when none is given, so that runs repeat.
    static constexpr DateTime kDefaultStart{2027, 1, 1, 12, 0, 0};

    // Throws std::invalid_argument for an unknown culture name.
    explicit AppHost(AppOptions options);
    ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    // A new engine with this launch's services and no scene loaded yet. Throws
    // std::logic_error when one is running, and PrefsLockedError or PrefsError
    // when the store in the data directory cannot be opened.
    Engine& Start();
    // A player's launch: Start, then the scene at build index 0. Throws LoadError
    // (the engine keeps running, with no scene) or std::runtime_error for an empty
    // build list.
    Engine& Launch();
    // The game quits: quit steps run, then the engine is destroyed, which closes the
    // store so that a later launch opens it again.
    void Quit();
    // The engine goes without quit steps, as when the process is killed.
    void Stop();

    bool running() const { return engine_ != nullptr; }
    // The running engine; throws std::logic_error when none runs.
    Engine& engine();
    // Runs one frame of `seconds` of real time. Headless, the wall clock moves on by
    // the same amount, as a real one would while the game runs. When the game quit
    // itself during the frame (its quit steps ran), the engine is destroyed.
    void Frame(float seconds);

    // The headless wall clock; nullptr on the desktop.
    ManualClock* manualClock() { return manualClock_; }
    const Culture& culture() const { return culture_; }
    // The culture of the running engine and of every later launch.
    void SetCulture(const Culture& culture);
    const AppOptions& options() const { return options_; }
    int launchCount() const { return launches_; }

    // Runs for each new engine once its services are set, before any scene loads.
    std::function<void(Engine&)> onStarted;
    // Runs before an engine is destroyed (after its quit steps, when it quit).
    std::function<void(Engine&)> onStopping;

private:
    void Destroy();

    AppOptions options_;
    Culture culture_;
    std::unique_ptr<Clock> clock_;
    ManualClock* manualClock_ = nullptr;
    std::unique_ptr<Engine> engine_;
    int launches_ = 0;
};

}  // namespace sk
