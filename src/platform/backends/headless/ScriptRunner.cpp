/*
 * Runs a script against a headless game and turns the outcome into an exit code. RunSimulator
 * reads the command line into options, opens the script or standard input, and builds a
 * ScriptRunner, whose constructor opens the session and whose destructor closes it. Run then
 * tokenizes and executes the script line by line on that session, so each command sees the state
 * left by those before it. The first failure ends the script.
 */
#include "platform/backends/headless/ScriptRunner.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/backends/headless/Commands.h"
#include "platform/backends/headless/RunnerSession.h"
#include "platform/backends/headless/ScriptSyntax.h"
#include "platform/core/Culture.h"

namespace sk {

using runner::ScriptError;
using runner::Token;
using runner::Tokenize;

// ---- the runner ----------------------------------------------------------------------

// The session, and the loop that reads the script one line at a time.
struct ScriptRunner::Impl : runner::Session {
    using Session::Session;

    // Returns kOk only if the script was read to its end. A ScriptError brings its own exit code,
    // while other standard exceptions count as kScriptError; both are reported with the number of
    // the line being run.
    int Run(std::istream& script) {
        std::string text;
        try {
            while (std::getline(script, text)) {
                // Counted before the test for an empty line, so that blank lines count and the
                // reported number matches the script.
                ++line;
                std::vector<Token> tokens = Tokenize(text);
                if (tokens.empty()) continue;
                runner::Execute(*this, text, tokens);
            }
        } catch (const ScriptError& e) {
            err << "line " << line << ": " << e.message << std::endl;
            return e.code;
        } catch (const std::exception& e) {
            err << "line " << line << ": " << e.what() << std::endl;
            return kScriptError;
        }
        return kOk;
    }
};

ScriptRunner::ScriptRunner(RunnerOptions options, std::ostream& out, std::ostream& err)
    : impl_(std::make_unique<Impl>(std::move(options), out, err)) {
    // A constructor that throws gets no destructor call, so the session is closed here by hand;
    // otherwise a temporary directory or a started host could be left behind. The exception then
    // goes on to the caller.
    try {
        impl_->Open();
    } catch (...) {
        impl_->Close();
        throw;
    }
}

ScriptRunner::~ScriptRunner() {
    impl_->Close();
}

int ScriptRunner::Run(std::istream& script) {
    return impl_->Run(script);
}

// ---- the command line ---------------------------------------------------------------

namespace {

const char* kUsage =
    "usage: stallkeeper-sim [--data-dir DIR] [--seed N] [--step SECONDS] [--screen WxH]\n"
    "                       [--culture NAME] [--now ISO-8601] SCRIPT|-\n"
    "  --data-dir  the game's data directory (default: a fresh temporary one, removed at exit)\n"
    "  --seed      the random seed (default 0)\n"
    "  --step      seconds of one frame, from 0.001 to 10 (default 1/60)\n"
    "  --screen    the screen in pixels (default 720x1280)\n"
    "  --culture   en-US, en-GB, de-DE, fr-FR or invariant (default en-US)\n"
    "  --now       the wall clock at the start (default 2027-01-01T12:00:00)\n"
    "  SCRIPT      one command a line; - reads standard input\n";

// --help goes on with every command of the table and its help line.
void PrintCommands(std::ostream& out) {
    // Help lines start in one column after a field of 40 characters: "quit" is followed by 36
    // blanks. A usage of 40 characters or more takes a line of its own, with its help line below.
    out << "commands, one a line (# starts a comment):\n";
    for (const runner::Command& c : runner::Commands()) {
        std::string usage = c.usage;
        if (usage.size() < 40)
            out << "  " << usage << std::string(40 - usage.size(), ' ') << c.help << '\n';
        else
            out << "  " << usage << "\n  " << std::string(40, ' ') << c.help << '\n';
    }
}

}  // namespace

// Returns the process's exit code: 0 after --help, kScriptError for a bad command line, an
// unreadable script or a session that cannot open, and otherwise what the script run gives.
int RunSimulator(int argc, char** argv) {
    RunnerOptions options;
    std::string script;
    bool haveScript = false;
    try {
        OptionReader words(std::vector<std::string>(argv + 1, argv + argc));
        while (words.Next()) {
            const std::string arg = words.word();
            auto next = [&] { return words.Value(); };
            // Only builds the error; the caller throws it.
            auto bad = [&](const std::string& v, const std::string& what) {
                return words.Bad(v, what);
            };
            if (arg == "--help" || arg == "-h") {
                std::cout << kUsage;
                PrintCommands(std::cout);
                // Help ends the reading at once, so words after it are not checked, though a bad
                // option before it has already failed.
                return 0;
            } else if (arg == "--data-dir") {
                options.dataDir = next();
                if (options.dataDir.empty()) throw bad("", "a directory");
            } else if (arg == "--seed") {
                std::string v = next();
                uint64_t seed = 0;
                if (!ParseFullNumber(v, seed)) throw bad(v, "a non-negative integer");
                options.seed = seed;
            } else if (arg == "--step") {
                std::string v = next();
                double step = 0;
                // The finiteness test is needed for NaN, which is neither below the minimum nor
                // above the maximum and would pass both comparisons.
                if (!ParseFullNumber(v, step) || !std::isfinite(step) || step < runner::kMinStep ||
                    step > runner::kMaxStep)
                    throw bad(v, "seconds from 0.001 to 10");
                options.step = step;
            } else if (arg == "--screen") {
                std::string v = next();
                int w = 0, h = 0;
                if (!ParseSize(v, 100000, w, h))
                    throw bad(v, "WIDTHxHEIGHT in pixels, e.g. 720x1280");
                options.screenWidth = w;
                options.screenHeight = h;
            } else if (arg == "--culture") {
                std::string v = next();
                try {
                    // Looking the culture up here makes an unknown name a command line error,
                    // before any session is opened.
                    options.culture = Culture::Get(v).name();
                } catch (const std::invalid_argument& e) {
                    throw CommandLineError(arg + ": " + e.what());
                }
            } else if (arg == "--now") {
                std::string v = next();
                try {
                    options.now = ParseIso8601(v);
                } catch (const std::invalid_argument& e) {
                    throw CommandLineError(arg + ": " + e.what());
                }
            } else if (arg.size() > 1 && arg[0] == '-') {
                // A lone "-" has size 1 and does not come here; it is taken as the script name
                // below.
                throw CommandLineError("unknown option " + arg);
            } else {
                // Exactly one word that is not an option is accepted; haveScript also keeps an
                // empty word from passing as no script.
                if (haveScript)
                    throw CommandLineError("more than one script: " + script + " and " + arg);
                script = arg;
                haveScript = true;
            }
        }
        if (!haveScript) throw CommandLineError("no script given");
    } catch (const CommandLineError& e) {
        std::cerr << "stallkeeper-sim: " << e.what() << '\n' << kUsage;
        return ScriptRunner::kScriptError;
    }

    // Declared out here because the reading goes on through a pointer to it until the run ends.
    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        file.open(script);
        if (!file) {
            std::cerr << "stallkeeper-sim: cannot read the script " << script << '\n';
            return ScriptRunner::kScriptError;
        }
        in = &file;
    }
    // Catches a failure to open the session, such as a data directory that cannot be created;
    // standard exceptions from commands are already handled in Run, with their line number.
    try {
        ScriptRunner runner(options, std::cout, std::cerr);
        return runner.Run(*in);
    } catch (const std::exception& e) {
        std::cerr << "stallkeeper-sim: " << e.what() << '\n';
        return ScriptRunner::kScriptError;
    }
}

}  // namespace sk
