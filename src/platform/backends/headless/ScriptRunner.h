// The headless scenario runner behind stallkeeper-sim: runs the game from a script,
// one command a line, and checks what it finds against the script's expectations.
// Exit status: 0 when the script ran through, 1 when an expectation failed, 2 for a
// usage or script error; every message names the script line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Clock.h"

namespace sk {

struct RunnerOptions {
    std::filesystem::path dataDir;  // empty: a fresh temporary directory, removed at exit
    uint64_t seed = 0;
    double step = 1.0 / 60;  // seconds of one frame
    int screenWidth = 720;
    int screenHeight = 1280;
    std::string culture = "en-US";
    std::optional<DateTime> now;      // the wall clock at the start
    std::filesystem::path assetsDir;  // empty: the game's assets (tests bring their own)
};

class ScriptRunner {
public:
    static constexpr int kOk = 0;
    static constexpr int kExpectationFailed = 1;
    static constexpr int kScriptError = 2;

    // `out` receives what get, pref-get and journal print; `err` the error messages.
    ScriptRunner(RunnerOptions options, std::ostream& out, std::ostream& err);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs the script to its end or to its first failure and returns the exit status.
    int Run(std::istream& script);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The command line: [--data-dir DIR] [--seed N] [--step SECONDS] [--screen WxH]
// [--culture NAME] [--now ISO-8601] SCRIPT|-
int RunSimulator(int argc, char** argv);

}  // namespace sk
