/*
 * Maps the first word of a script line to the Session method that carries it out, and checks the
 * number of arguments on the way. The script loop hands each tokenized line to Execute, which
 * searches the table, compares the argument count with the row's limits and calls the method
 * through its member pointer. The same rows supply the usage text of a failed call and the list
 * that --help prints, so a new command needs a row here and a method on Session.
 */
#include <string>

#include "platform/backends/headless/Commands.h"

namespace sk::runner {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. The order of the rows is the order in which --help prints them.
const std::vector<Command>& Commands() {
    // The two numbers of a row count the arguments without the command name. A method indexes its
    // tokens relying on the minimum: with a minimum of 1 instead of 2, GetCommand could read t[2]
    // past the end. Rows may share a method, which then looks at t[0] where the commands differ,
    // as SceneCommand does for scene-index.
    static const std::vector<Command> table = {
        // The game and its clocks.
        {"launch", "launch", "start the game; a running one is killed first", 0, 0,
         &Session::LaunchCommand},
        // A scene name with blanks may go without its quotes.
        {"scene", "scene NAME", "load a scene, starting the game if need be; one frame", 1,
         kAnyArgs, &Session::SceneCommand},
        {"scene-index", "scene-index N", "load the scene at a build index; one frame", 1, 1,
         &Session::SceneCommand},
        {"advance", "advance SECONDS", "run frames for that much time", 1, 1,
         &Session::AdvanceCommand},
        {"frames", "frames N", "run N frames", 1, 1, &Session::FramesCommand},
        {"clock", "clock now ISO-8601 | clock advance SECONDS", "set the wall clock, or move it on",
         2, 2, &Session::ClockCommand},
        {"culture", "culture NAME", "set the culture: en-US, en-GB, de-DE, fr-FR or invariant", 1,
         1, &Session::CultureCommand},
        {"quit", "quit", "quit the game: its quit steps run", 0, 0, &Session::QuitCommand},
        // The pointer.
        {"tap", "tap TARGET", "press and release on an object, through the main camera", 1, 1,
         &Session::TapCommand},
        {"click", "click TARGET", "press and release on a UI element", 1, 1,
         &Session::ClickCommand},
        {"pointer-down", "pointer-down X Y", "press at a screen point; one frame", 2, 2,
         &Session::PointerCommand},
        {"pointer-move", "pointer-move X Y", "move to a screen point; one frame", 2, 2,
         &Session::PointerCommand},
        {"pointer-up", "pointer-up X Y", "release at a screen point; one frame", 2, 2,
         &Session::PointerCommand},
        {"hold", "hold SECONDS", "run frames for that much time, the pointer as it is", 1, 1,
         &Session::AdvanceCommand},
        // Reading and expecting.
        {"get", "get TARGET PROPERTY", "print a property as JSON", 2, 2, &Session::GetCommand},
        {"expect", "expect TARGET PROPERTY OP VALUE",
         "fail unless it holds; OP: == != < <= > >= contains", 4, kAnyArgs,
         &Session::ExpectCommand},
        {"journal", "journal", "print the journal lines since the last journal-clear", 0, 0,
         &Session::JournalCommand},
        {"journal-clear", "journal-clear", "forget the journal and log lines so far", 0, 0,
         &Session::JournalClearCommand},
        {"expect-journal", "expect-journal \"LINE\"", "fail unless the journal has the line", 1,
         kAnyArgs, &Session::ExpectJournalCommand},
        {"expect-no-journal", "expect-no-journal \"LINE\"", "fail if the journal has the line", 1,
         kAnyArgs, &Session::ExpectJournalCommand},
        {"expect-log", "expect-log info|warning|error \"TEXT\"",
         "fail unless the line was logged at that level", 2, kAnyArgs, &Session::ExpectLogCommand},
        {"expect-no-log", "expect-no-log info|warning|error \"TEXT\"",
         "fail if the line was logged at that level", 2, kAnyArgs, &Session::ExpectLogCommand},
        // The preferences store: the running game's, or else the one in the data directory.
        {"pref-get", "pref-get KEY", "print a preference as JSON (null when unset)", 1, kAnyArgs,
         &Session::PrefGetCommand},
        {"pref-set", "pref-set KEY int|float|string VALUE", "store a preference", 3, 3,
         &Session::PrefSetCommand},
        {"pref-delete", "pref-delete KEY", "delete a preference", 1, kAnyArgs,
         &Session::PrefDeleteCommand},
        {"expect-pref", "expect-pref KEY OP VALUE", "fail unless it holds, as for expect", 3,
         kAnyArgs, &Session::ExpectPrefCommand},
        {"expect-no-pref", "expect-no-pref KEY", "fail if the preference is stored", 1, kAnyArgs,
         &Session::ExpectNoPrefCommand},
        // Outside services, for this launch and the ones after it.
        {"network", "network none|carrier|lan", "set the network reachability", 1, 1,
         &Session::NetworkCommand},
        {"ads", "ads interstitial|rewarded fill|nofill [SECONDS]",
         "whether ads of a kind load, and how long it takes", 2, 3, &Session::AdsCommand},
        {"ad-watch", "ad-watch", "watch the ad on show to its end; one frame", 0, 0,
         &Session::AdShowCommand},
        {"ad-close", "ad-close", "close the ad on show early; one frame", 0, 0,
         &Session::AdShowCommand},
        {"review", "review ok|error", "how app review requests complete from now on", 1, 1,
         &Session::ReviewCommand},
    };
    return table;
}

// Needs at least one token, since t[0] is read at once; the script loop skips lines that give
// none. The raw text goes along with the tokens because ExpectCommand and ExpectPrefCommand cut
// their JSON value out of it.
void Execute(Session& s, const std::string& text, const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    for (const Command& c : Commands()) {
        if (cmd != c.name) continue;
        // The command name is a token too and is taken off: "pref-set volume float 0.5" has 4
        // tokens and 3 arguments, which fits the limits 3 and 3. With kAnyArgs, the largest
        // size_t, the upper test cannot be true.
        if (t.size() - 1 < c.minArgs || t.size() - 1 > c.maxArgs)
            Fail(std::string("usage: ") + c.usage);
        (s.*c.run)(text, t);
        return;
    }
    // Reached only when no row matched, since a match returns once its method has run.
    Fail("unknown command " + cmd);
}

}  // namespace sk::runner
