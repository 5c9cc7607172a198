/*
 * Reads, writes and checks stored preferences, whether or not a game runs. Each command passes a
 * lambda to WithPrefs, which picks the store; those that write also pass true, so that a failed
 * save fails the command.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/backends/headless/RunnerSession.h"

namespace sk::runner {

void Session::PrefGetCommand(const std::string&, const std::vector<Token>& t) {
    WithPrefs([&](PrefsStore& s) {
        out << PrefValue(s, JoinFrom(t, 1)).Dump() << '\n' << std::flush;
    });
}

void Session::PrefSetCommand(const std::string&, const std::vector<Token>& t) {
    const std::string& key = t[1].text;
    const std::string& kind = t[2].text;
    const std::string& value = t[3].text;
    if (kind == "int") {
        auto i = int32_t(ParseInteger(value, "an int preference", INT32_MIN, INT32_MAX));
        WithPrefs([&](PrefsStore& s) { s.SetInt(key, i); }, true);
    } else if (kind == "float") {
        double d = ParseNumber(value, "a float preference");
        // Checked before the cast, because converting a double outside float's range is undefined:
        // 1e39 is refused, as the largest float is about 3.4e38.
        if (std::fabs(d) > double(std::numeric_limits<float>::max()))
            Fail("a float preference must fit a 32-bit float, not " + value);
        WithPrefs([&](PrefsStore& s) { s.SetFloat(key, float(d)); }, true);
    } else if (kind == "string") {
        WithPrefs([&](PrefsStore& s) { s.SetString(key, value); }, true);
    } else {
        Fail("pref-set: the type is int, float or string, not " + kind);
    }
}

void Session::PrefDeleteCommand(const std::string&, const std::vector<Token>& t) {
    WithPrefs([&](PrefsStore& s) { s.DeleteKey(JoinFrom(t, 1)); }, true);
}

void Session::ExpectPrefCommand(const std::string& text, const std::vector<Token>& t) {
    CheckOp(t[2].text);
    std::string raw = RawFrom(text, t, 3);
    Value expected = ParseJson(raw);
    Value actual;
    WithPrefs([&](PrefsStore& s) { actual = PrefValue(s, t[1].text); });
    std::string what = "pref " + t[1].text + " " + t[2].text + " " + raw;
    // A missing key is unmet whatever the operator, so "!=" does not pass just because nothing is
    // stored.
    if (actual.IsNull()) Unmet(what, "no such key");
    if (!Compare(actual, t[2].text, expected)) Unmet(what, actual.Dump());
}

// The rest of the line is the key, so it may hold blanks; expect-pref takes a single token, as an
// operator follows it.
void Session::ExpectNoPrefCommand(const std::string&, const std::vector<Token>& t) {
    std::string key = JoinFrom(t, 1);
    Value actual;
    WithPrefs([&](PrefsStore& s) { actual = PrefValue(s, key); });
    if (!actual.IsNull()) Unmet("no pref " + key, actual.Dump());
}

}  // namespace sk::runner
