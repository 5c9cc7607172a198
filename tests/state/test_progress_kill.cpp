// Saved progress across a killed process: the game runs a player's action in a
// child process that SIGKILL ends right after one more write reaches the store's
// files, for every write the action makes; each relaunch must find the store as it
// was before the action or as it is after it, never half of it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/SqlitePrefsStore.h"
#include "platform/backends/headless/ScriptRunner.h"
#include "support/FaultyVfs.h"
#include "support/StoreRows.h"

namespace sk {
namespace {

namespace fs = std::filesystem;
using Store = test::StoreRows;
using test::Describe;

struct KillCase {
    const char* name;
    std::string setup;    // pref-set lines: the store the player comes back to
    std::string prelude;  // what the player does before the action
    std::string action;   // the action, cut at every write
};

const KillCase kCases[] = {
    {"Upgrade", "pref-set totalCoinPref_high int 0\npref-set totalCoinPref_low int 1000\n",
     "scene TenvorGameScene\ntap LemonadeStand\nadvance 0.3\n",
     "click HUD/LemonadeMenu/UpgradeButton\n"},
    {"UpgradeTakingTheTotalBelowTwoToThe32",
     "pref-set totalCoinPref_high int 1\npref-set totalCoinPref_low int 4\n",
     "scene TenvorGameScene\ntap LemonadeStand\nadvance 0.3\n",
     "click HUD/LemonadeMenu/UpgradeButton\n"},
    {"StandPurchase", "pref-set totalCoinPref_high int 0\npref-set totalCoinPref_low int 1000\n",
     "scene TenvorGameScene\n", "click UnlockMachines/FriesUnlock/UnlockButton\n"},
    {"OfflineCreditTakingTheTotalAboveTwoToThe32",
     "pref-set totalCoinPref_high int 0\npref-set totalCoinPref_low int -10\n"
     "pref-set lemonade int 5\npref-set exitTime string \"1/1/2027 11:00:00 AM\"\n",
     "", "scene TenvorGameScene\n"},
    {"LevelChange",
     "pref-set policy int 1\npref-set lemonade int 50\npref-set fries int 50\n"
     "pref-set burger int 50\npref-set FriesStandisunlock string FriesStand\n"
     "pref-set BurgerStandisunlock string BurgerStand\npref-set OLSTenvorGameScene int 1\n"
     "pref-set CurrentTaskIndex int 3\npref-set totalCoinPref_high int 0\n"
     "pref-set totalCoinPref_low int 500001\n",
     "scene TenvorGameScene\nclick HUD/MenuButtons/NextLevelButton\nadvance 0.5\n",
     "click HUD/NextLevelMenu/Controls/GoButton\n"},
};

void PrintTo(const KillCase& c, std::ostream* os) {
    *os << c.name;
}

int RunScript(ScriptRunner& runner, const std::string& script) {
    std::istringstream in(script);
    return runner.Run(in);
}

// The store as a relaunch finds it; `warnings` counts what its opening logged.
Store Read(const fs::path& dir, size_t* warnings = nullptr) {
    CapturingLogSink logs;
    Log::AddSink(&logs);
    Store out = test::ReadAll(SqlitePrefsStore(dir));
    Log::RemoveSink(&logs);
    if (warnings) *warnings = logs.entries.size();
    return out;
}

class ProgressKill : public ::testing::TestWithParam<KillCase> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sk-kill-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        root_ = pattern;
        RunnerOptions options;
        options.dataDir = root_ / "start";
        std::ostringstream out, err;
        ScriptRunner setup(options, out, err);
        ASSERT_EQ(RunScript(setup, GetParam().setup), ScriptRunner::kOk) << err.str();
    }
    void TearDown() override { fs::remove_all(root_); }

    // Runs the action from a copy of the starting store, killed right after the
    // `killAfter`th write (0: as the action begins; -1: never). Returns the copy's
    // folder and, when the action ran to its end, how many writes it made.
    fs::path Run(long killAfter, long* writes) {
        fs::path dir = root_ / ("run" + std::to_string(killAfter));
        fs::copy(root_ / "start", dir, fs::copy_options::recursive);
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            test::FaultyVfs::Install();
            RunnerOptions options;
            options.dataDir = dir;
            std::ostringstream out, err;
            // Left to the kill: the runner must not close the store on the way out.
            auto& runner = *new ScriptRunner(options, out, err);
            if (RunScript(runner, GetParam().prelude) != ScriptRunner::kOk) _exit(10);
            if (killAfter == 0) ::kill(::getpid(), SIGKILL);
            test::FaultyVfs::KillAfterWrites(killAfter < 0 ? 0 : killAfter);
            if (RunScript(runner, GetParam().action) != ScriptRunner::kOk) _exit(11);
            long n = test::FaultyVfs::writes();
            if (::write(fds[1], &n, sizeof n) != sizeof n) _exit(12);
            _exit(0);
        }
        close(fds[1]);
        int status = 0;
        waitpid(child, &status, 0);
        long n = -1;
        if (::read(fds[0], &n, sizeof n) != sizeof n) n = -1;
        close(fds[0]);
        if (killAfter < 0) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                << "the run killed after write " << killAfter << " ended with status " << status;
        }
        if (writes) *writes = n;
        return dir;
    }

    fs::path root_;
};

TEST_P(ProgressKill, EveryKillLeavesTheStoreBeforeOrAfterTheWholeAction) {
    const Store before = Read(Run(0, nullptr));
    long writes = 0;
    const Store after = Read(Run(-1, &writes));
    ASSERT_GT(writes, 0);
    ASSERT_FALSE(before == after) << "the action changed nothing";
    for (long k = 1; k < writes; ++k) {
        size_t warnings = 0;
        const Store found = Read(Run(k, nullptr), &warnings);
        EXPECT_EQ(warnings, 0u) << "the store after write " << k << " was not sound";
        EXPECT_TRUE(found == before || found == after)
            << "killed after write " << k << " of " << writes << ", the store holds"
            << Describe(found) << "\n  before the action:" << Describe(before)
            << "\n  after it:" << Describe(after);
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, ProgressKill, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sk
