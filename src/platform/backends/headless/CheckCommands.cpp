/*
 * Prints and checks an object's property, the journal and the captured log for a script. Each
 * expecting command works out what it wants, gathers the actual state and hands a mismatch to
 * Unmet with both texts. Properties need a running game, while journal lines come from
 * JournalLines and log lines from logSink, so those can still be checked after the game has ended.
 * The expect and expect-no forms share a method, which tells them apart by the command name in
 * t[0].
 */
#include <algorithm>

#include "platform/backends/headless/RunnerSession.h"
#include "platform/backends/headless/Selectors.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Journal.h"

namespace sk::runner {

namespace {

LogLevel ParseLevel(const std::string& text) {
    if (text == "info") return LogLevel::Info;
    if (text == "warning") return LogLevel::Warning;
    if (text == "error") return LogLevel::Error;
    Fail("the log level is info, warning or error, not " + text);
}

// Shows at most the last 20 lines, under an ellipsis when earlier ones are dropped: of 25 lines,
// from is 5 and the 6th to the 25th appear. An empty list gives an empty string, without the
// colon.
std::string Listing(const std::vector<std::string>& lines) {
    std::string s;
    size_t from = lines.size() > 20 ? lines.size() - 20 : 0;
    for (size_t i = from; i < lines.size(); ++i) s += "\n    " + lines[i];
    return lines.empty() ? s : (from ? ":\n    ..." : ":") + s;
}

}  // namespace

void Session::GetCommand(const std::string&, const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    Engine& e = Game(cmd);
    Value v = Property(Resolve(e, t[1].text), t[2].text, t[1].text);
    out << v.Dump() << '\n' << std::flush;
}

void Session::ExpectCommand(const std::string& text, const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    // The operator and the JSON value are parsed before the game is asked for, so a malformed line
    // is reported as such even when no game runs.
    CheckOp(t[3].text);
    std::string raw = RawFrom(text, t, 4);
    Value expected = ParseJson(raw);
    Engine& e = Game(cmd);
    Value actual = Property(Resolve(e, t[1].text), t[2].text, t[1].text);
    bool angles = t[2].text == "eulerAngles" || t[2].text == "localEulerAngles";
    if (!Compare(actual, t[3].text, expected, angles))
        Unmet(t[1].text + " " + t[2].text + " " + t[3].text + " " + raw, actual.Dump());
}

void Session::JournalCommand(const std::string&, const std::vector<Token>&) {
    for (const auto& l : JournalLines()) out << l << '\n';
    out << std::flush;
}

void Session::JournalClearCommand(const std::string&, const std::vector<Token>&) {
    pastJournal.clear();
    if (host->running()) host->engine().Module<sk::Journal>().Clear();
    logSink.entries.clear();
}

void Session::ExpectJournalCommand(const std::string&, const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    std::string wanted = JoinFrom(t, 1);
    auto lines = JournalLines();
    bool found = std::find(lines.begin(), lines.end(), wanted) != lines.end();
    if (cmd == "expect-journal" && !found) {
        Unmet("the journal line " + Quote(wanted),
              "none among " + std::to_string(lines.size()) + " lines" + Listing(lines));
    }
    if (cmd == "expect-no-journal" && found) Unmet("no journal line " + Quote(wanted), "one");
}

void Session::ExpectLogCommand(const std::string&, const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    LogLevel level = ParseLevel(t[1].text);
    std::string wanted = JoinFrom(t, 2);
    bool found = false;
    // The wanted text may include the context or leave it out: an entry "no clip" with context
    // "Shop" matches both "no clip" and "no clip (Shop)".
    for (const LogEntry& e : logSink.entries)
        if (e.level == level &&
            (e.text == wanted || (!e.context.empty() && e.text + " (" + e.context + ")" == wanted)))
            found = true;
    std::string what = std::string(LogLevelName(level)) + " log line " + Quote(wanted);
    if (cmd == "expect-log" && !found) {
        std::vector<std::string> lines;
        for (const LogEntry& e : logSink.entries)
            if (e.level == level) lines.push_back(e.text);
        Unmet("the " + what, "none among " + std::to_string(lines.size()) + " " +
                                 std::string(LogLevelName(level)) + " lines" + Listing(lines));
    }
    if (cmd == "expect-no-log" && found) Unmet("no " + what, "one");
}

}  // namespace sk::runner
