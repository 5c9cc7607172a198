#include <stdexcept>

#include "platform/backends/headless/RunnerSession.h"
#include "platform/core/Culture.h"
#include "platform/core/Reflection.h"
#include "platform/scene/Engine.h"

namespace sk::runner {

void Session::LaunchCommand(const std::string&, const std::vector<Token>&) {
    // A launch while the game runs is the process dying and the player starting
    // it again: no quit steps run.
    host->Stop();
    try {
        host->Launch();
    } catch (const std::exception& e) {
        // A broken first scene, an empty build list or a store in use.
        Fail(std::string("launch: ") + e.what());
    }
    // The first frame, as for a scene: Start steps have run when the next
    // command looks.
    RunFrames(1);
}

void Session::SceneCommand(const std::string&, const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    if (!host->running()) StartEngine(cmd);
    Engine& e = host->engine();
    std::string name = JoinFrom(t, 1);
    if (cmd == "scene-index") {
        const auto& list = e.buildList();
        int64_t i = ParseInteger(t[1].text, "the build index", 0, 1000000);
        if (size_t(i) >= list.size())
            Fail("no scene at build index " + t[1].text + " (the build list has " +
                 std::to_string(list.size()) + ")");
        name = list[size_t(i)];
    }
    try {
        e.LoadSceneNow(name);
    } catch (const LoadError& ex) {
        Fail("scene " + name + ": " + ex.what());
    }
    RunFrames(1);
}

// Also hold: time passing with the pointer as it is.
void Session::AdvanceCommand(const std::string&, const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    double s = ParseSeconds(t[1].text, cmd + " SECONDS");
    int64_t frames = FramesFor(s, cmd + " " + t[1].text);
    Game(cmd);
    RunFrames(frames);
}

void Session::FramesCommand(const std::string&, const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    int64_t n = ParseInteger(t[1].text, "frames N", 0, kMaxFrames);
    if (double(n) * options.step > kMaxSeconds)
        Fail("frames " + t[1].text + " of " + NumberText(options.step) +
             " seconds run more than a day (86400 seconds)");
    Game(cmd);
    RunFrames(n);
}

void Session::ClockCommand(const std::string&, const std::vector<Token>& t) {
    if (t.size() != 3 || (t[1].text != "now" && t[1].text != "advance"))
        Fail("usage: clock now ISO-8601 | clock advance SECONDS");
    if (t[1].text == "now") {
        try {
            host->manualClock()->Set(ParseIso8601(t[2].text));
        } catch (const std::invalid_argument& e) {
            Fail("clock now: " + std::string(e.what()));
        }
    } else {
        double s = ParseNumber(t[2].text, "clock advance SECONDS");
        // The clock stays within the years a date-time text can hold.
        double to = double(host->manualClock()->Now().ToUnixSeconds()) + s;
        if (to < double(DateTime{0, 1, 1}.ToUnixSeconds()) ||
            to > double(DateTime{9999, 12, 31, 23, 59, 59}.ToUnixSeconds()))
            Fail("clock advance " + t[2].text + " takes the clock out of the years 0 to 9999");
        host->manualClock()->Advance(s);
    }
}

void Session::CultureCommand(const std::string&, const std::vector<Token>& t) {
    try {
        host->SetCulture(Culture::Get(t[1].text));
    } catch (const std::invalid_argument& e) {
        Fail("culture: " + std::string(e.what()));
    }
}

void Session::QuitCommand(const std::string&, const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    Game(cmd);
    host->Quit();
}

}  // namespace sk::runner
