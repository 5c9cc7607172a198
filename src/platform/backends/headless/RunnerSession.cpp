/*
 * Sets up and tears down a script run, and gives the commands their shared ways to reach the game,
 * run frames, feed the pointer and read results. Open must come first, as it creates the host; its
 * callbacks then configure each started game and save the journal of each stopping one. A frame
 * can end the game, so code that runs one checks the host again before using the engine.
 */
#include "platform/backends/headless/RunnerSession.h"
#include "platform/backends/headless/ScriptSyntax.h"

#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "platform/core/Reflection.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Journal.h"
#include "platform/services/Review.h"
#include "platform/ui/UIEventSystem.h"

namespace sk::runner {

// ---- setup ----

void Session::Open() {
    // tempDir is set only for a directory made here, and Close deletes nothing else, so one given
    // by the user stays.
    if (options.dataDir.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "stallkeeper-sim-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary data directory");
        tempDir = pattern;
        options.dataDir = tempDir;
    }
    AppOptions app;
    app.dataDir = options.dataDir;
    app.seed = options.seed;
    app.culture = options.culture;
    app.now = options.now;
    app.headless = true;
    app.assetsDir = options.assetsDir;
    host = std::make_unique<AppHost>(app);
    host->onStarted = [this](Engine& e) { Configure(e); };
    // The lines are copied while the engine still exists, so that expectations can see them after
    // a quit or relaunch.
    host->onStopping = [this](Engine& e) {
        for (const auto& l : e.Module<Journal>().lines()) pastJournal.push_back(l);
    };
    Log::AddSink(&logSink);
}

// The game stops before the log sink goes, so its last log lines are still kept, and before its
// data directory is deleted. The host may be null, as Open can fail before making it. The
// error_code form of remove_all reports a failed deletion without throwing, which matters because
// a destructor calls this.
void Session::Close() {
    if (host) host->Stop();
    host.reset();
    Log::RemoveSink(&logSink);
    if (!tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
    }
}

void Session::Configure(Engine& e) {
    // Input first, so that the UI event system reads this frame's pointer edges.
    e.Module<InputModule>();
    UIEventSystem::Ensure();
    Screen::SetSize(options.screenWidth, options.screenHeight);
    ApplyConditions();
    pointerPressed = false;
    pointerPosition = {};
}

void Session::ApplyConditions() {
    if (!host || !host->running()) return;
    if (network) Network::SetReachability(*network);
    for (const auto& [kind, f] : adFills)
        HeadlessAdNetwork::Current().SetFill(kind, f.fill, f.latency);
    if (reviewOk) HeadlessReviewStore::Current().SetNextResult(*reviewOk);
}

// ---- helpers ----

Engine& Session::Game(const std::string& command) {
    if (!host->running())
        Fail(command + " needs a running game: none runs (start it with launch or scene)");
    return host->engine();
}

void Session::RunFrames(int64_t n) {
    // Frames left over when the game ends are dropped without an error.
    for (int64_t i = 0; i < n && host->running(); ++i) {
        // The store fails only its next operation; "review error" holds until
        // "review ok".
        if (reviewOk && !*reviewOk) HeadlessReviewStore::Current().SetNextResult(false);
        host->Frame(float(options.step));
    }
}

// More than a day of frames is an error.
int64_t Session::FramesFor(double seconds, const std::string& what) const {
    // Part of a frame counts as a whole one: 0.02 seconds at 1/60 is 1.2 frames, so 2 run. The
    // small subtraction absorbs rounding, so that a quotient of 60.0000000001 gives 60 and not 61.
    double frames = std::max(0.0, std::ceil(seconds / options.step - 1e-6));
    if (frames > double(kMaxFrames))
        Fail(what + " takes " + NumberText(frames) + " frames of " + NumberText(options.step) +
             " seconds, more than a day of frames (" + std::to_string(kMaxFrames) + ")");
    return int64_t(frames);
}

void Session::FeedPointer(bool pressed, Vector2 position) {
    pointerPressed = pressed;
    pointerPosition = position;
    host->engine().Module<InputModule>().SetPointer(pressed, position);
}

std::vector<std::string> Session::JournalLines() {
    std::vector<std::string> lines = pastJournal;
    if (host->running())
        for (const auto& l : host->engine().Module<sk::Journal>().lines()) lines.push_back(l);
    return lines;
}

// The typed getters are tried in turn; a null value means that none of them found the key.
Value Session::PrefValue(PrefsStore& store, const std::string& key) {
    if (auto i = store.GetInt(key)) return Value(int64_t(*i));
    if (auto f = store.GetFloat(key)) return detail::NumberToValue(double(*f));
    if (auto s = store.GetString(key)) return Value(*s);
    return Value();
}

void Session::StartEngine(const std::string& cmd) {
    try {
        host->Start();
    } catch (const std::exception& e) {
        Fail(cmd + ": " + e.what());
    }
}

// Down in one frame, up in the next, at one screen point.
void Session::Press(Vector2 p) {
    FeedPointer(true, p);
    RunFrames(1);
    if (!host->running()) return;
    FeedPointer(false, p);
    RunFrames(1);
}

}  // namespace sk::runner
