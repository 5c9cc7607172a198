// The state of one script run: the game it drives (through an AppHost, relaunched as
// the script says), the conditions the script set, the pointer, and the log and
// journal lines that its expectations look at. Each command is a method, defined in
// the *Commands.cpp file of its kind and named in the table of Commands.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/app/AppHost.h"
#include "platform/backends/headless/ScriptRunner.h"
#include "platform/backends/headless/ScriptSyntax.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/services/Ads.h"
#include "platform/services/Network.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/SqlitePrefsStore.h"

namespace sk::runner {

// Keeps the log lines for expect-log and shows them on the runner's error stream.
class RunnerLogSink : public LogSink {
public:
    explicit RunnerLogSink(std::ostream& err) : err_(err) {}
    void Write(const LogEntry& entry) override {
        entries.push_back(entry);
        err_ << '[' << LogLevelName(entry.level) << "] " << entry.text;
        if (!entry.context.empty()) err_ << " (" << entry.context << ')';
        err_ << '\n';
    }
    std::vector<LogEntry> entries;

private:
    std::ostream& err_;
};

struct Session {
    RunnerOptions options;
    std::ostream& out;
    std::ostream& err;
    std::filesystem::path tempDir;  // removed at the end when the runner made it
    std::unique_ptr<AppHost> host;
    RunnerLogSink logSink;
    // Journal lines of launches that ended, since the last journal-clear.
    std::vector<std::string> pastJournal;

    // Conditions the script set, applied to every launch from then on.
    std::optional<NetworkReachability> network;
    struct AdFill {
        bool fill = true;
        float latency = 0;
    };
    std::map<AdKind, AdFill> adFills;
    std::optional<bool> reviewOk;

    bool pointerPressed = false;
    Vector2 pointerPosition;

    int line = 0;

    Session(RunnerOptions o, std::ostream& out_, std::ostream& err_)
        : options(std::move(o)), out(out_), err(err_), logSink(err_) {}

    // ---- setup ----

    void Open();
    void Close();
    void Configure(Engine& e);
    void ApplyConditions();

    // ---- helpers ----

    Engine& Game(const std::string& command);
    void RunFrames(int64_t n);
    int64_t FramesFor(double seconds, const std::string& what) const;
    void FeedPointer(bool pressed, Vector2 position);
    std::vector<std::string> JournalLines();

    // Runs `fn` on the running game's store, or else on the data directory's. A
    // write is saved at once; one that could not be is a failure of the command.
    template <class F>
    void WithPrefs(F&& fn, bool writes = false) {
        auto saved = [writes](PrefsStore& store) {
            if (!writes) return;
            if (auto failure = store.writeFailure())
                Fail("the preferences store failed: " + failure->Reason() + " (" + failure->detail +
                     ")");
        };
        if (host->running()) {
            fn(host->engine().prefs());
            saved(host->engine().prefs());
            return;
        }
        try {
            SqlitePrefsStore store(options.dataDir);
            fn(static_cast<PrefsStore&>(store));
            saved(store);
        } catch (const PrefsLockedError& e) {
            Fail(std::string("the preferences store is in use: ") + e.what());
        } catch (const PrefsError& e) {
            Fail(std::string("the preferences store failed: ") + e.what());
        }
    }

    static Value PrefValue(PrefsStore& store, const std::string& key);
    void StartEngine(const std::string& cmd);
    void Press(Vector2 p);

    // ---- commands ----

    // The game and its clocks (GameCommands.cpp).
    void LaunchCommand(const std::string& text, const std::vector<Token>& t);
    void SceneCommand(const std::string& text, const std::vector<Token>& t);
    void AdvanceCommand(const std::string& text, const std::vector<Token>& t);
    void FramesCommand(const std::string& text, const std::vector<Token>& t);
    void ClockCommand(const std::string& text, const std::vector<Token>& t);
    void CultureCommand(const std::string& text, const std::vector<Token>& t);
    void QuitCommand(const std::string& text, const std::vector<Token>& t);
    // The pointer (InputCommands.cpp).
    void TapCommand(const std::string& text, const std::vector<Token>& t);
    void ClickCommand(const std::string& text, const std::vector<Token>& t);
    void PointerCommand(const std::string& text, const std::vector<Token>& t);
    // Reading and expecting fields, journal lines and log lines (CheckCommands.cpp).
    void GetCommand(const std::string& text, const std::vector<Token>& t);
    void ExpectCommand(const std::string& text, const std::vector<Token>& t);
    void JournalCommand(const std::string& text, const std::vector<Token>& t);
    void JournalClearCommand(const std::string& text, const std::vector<Token>& t);
    void ExpectJournalCommand(const std::string& text, const std::vector<Token>& t);
    void ExpectLogCommand(const std::string& text, const std::vector<Token>& t);
    // The preferences store (PrefCommands.cpp).
    void PrefGetCommand(const std::string& text, const std::vector<Token>& t);
    void PrefSetCommand(const std::string& text, const std::vector<Token>& t);
    void PrefDeleteCommand(const std::string& text, const std::vector<Token>& t);
    void ExpectPrefCommand(const std::string& text, const std::vector<Token>& t);
    void ExpectNoPrefCommand(const std::string& text, const std::vector<Token>& t);
    // The outside services: network, advertising, app review (ServiceCommands.cpp).
    void NetworkCommand(const std::string& text, const std::vector<Token>& t);
    void AdsCommand(const std::string& text, const std::vector<Token>& t);
    void AdShowCommand(const std::string& text, const std::vector<Token>& t);
    void ReviewCommand(const std::string& text, const std::vector<Token>& t);
};

}  // namespace sk::runner
