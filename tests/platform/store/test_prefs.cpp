// The preferences store contract (memory and SQLite), the SQLite store's
// durability, recovery and locking, and the default data directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include "platform/app/DataDir.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/store/SqlitePrefsStore.h"

using namespace sk;
namespace fs = std::filesystem;

namespace {

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "sk-prefs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

class ScopedLogCapture {
public:
    ScopedLogCapture() { Log::AddSink(&sink); }
    ~ScopedLogCapture() { Log::RemoveSink(&sink); }
    size_t Count(LogLevel level) const {
        size_t n = 0;
        for (const auto& e : sink.entries) n += e.level == level;
        return n;
    }
    CapturingLogSink sink;
};

// ---- the contract, for both stores ---------------------------------------------

struct MemoryStore {
    static std::unique_ptr<PrefsStore> Open(const fs::path&) {
        return std::make_unique<MemoryPrefsStore>();
    }
};
struct SqliteStore {
    static std::unique_ptr<PrefsStore> Open(const fs::path& dir) {
        return std::make_unique<SqlitePrefsStore>(dir);
    }
};

template <typename Kind>
class PrefsContract : public ::testing::Test {
protected:
    TempDir dir;
    std::unique_ptr<PrefsStore> store = Kind::Open(dir.path());
};

using StoreKinds = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(PrefsContract, StoreKinds);

TYPED_TEST(PrefsContract, EachTypeReadsBackOnlyAsItself) {
    PrefsStore& s = *this->store;
    const std::string withNul("a\0b", 3);
    s.SetInt("min", std::numeric_limits<int32_t>::min());
    s.SetInt("max", std::numeric_limits<int32_t>::max());
    s.SetFloat("f", 0.1f);
    s.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    s.SetFloat("big", -std::numeric_limits<float>::max());
    s.SetString("s", "Grüße");
    s.SetString("empty", "");
    s.SetString(withNul, withNul);

    EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(s.GetFloat("f"), 0.1f);
    EXPECT_EQ(s.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s.GetFloat("big"), -std::numeric_limits<float>::max());
    EXPECT_EQ(s.GetString("s"), "Grüße");
    EXPECT_EQ(s.GetString("empty"), "");
    EXPECT_EQ(s.GetString(withNul), withNul);

    // A read of another type finds nothing, though the key is there.
    EXPECT_EQ(s.GetFloat("max"), std::nullopt);
    EXPECT_EQ(s.GetString("max"), std::nullopt);
    EXPECT_EQ(s.GetInt("f"), std::nullopt);
    EXPECT_EQ(s.GetString("f"), std::nullopt);
    EXPECT_EQ(s.GetInt("empty"), std::nullopt);
    EXPECT_EQ(s.GetFloat("empty"), std::nullopt);
    EXPECT_TRUE(s.HasKey("empty"));

    EXPECT_EQ(s.GetInt("absent"), std::nullopt);
    EXPECT_EQ(s.GetFloat("absent"), std::nullopt);
    EXPECT_EQ(s.GetString("absent"), std::nullopt);
    EXPECT_FALSE(s.HasKey("absent"));
}

TYPED_TEST(PrefsContract, SettingAnotherTypeReplacesTheValue) {
    PrefsStore& s = *this->store;
    s.SetInt("k", 7);
    s.SetString("k", "seven");
    EXPECT_EQ(s.GetInt("k"), std::nullopt);
    EXPECT_EQ(s.GetString("k"), "seven");
    s.SetFloat("k", 7.5f);
    EXPECT_EQ(s.GetString("k"), std::nullopt);
    EXPECT_EQ(s.GetFloat("k"), 7.5f);
    s.SetFloat("k", 8.5f);
    EXPECT_EQ(s.GetFloat("k"), 8.5f);
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"k"});
}

TYPED_TEST(PrefsContract, DeleteKeyDeleteAllAndSortedKeys) {
    PrefsStore& s = *this->store;
    for (const char* key : {"b", "a", "B", "aa", "_x"}) s.SetInt(key, 1);
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"B", "_x", "a", "aa", "b"}));

    s.DeleteKey("a");
    s.DeleteKey("never-set");
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("aa"));
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"B", "_x", "aa", "b"}));

    s.DeleteAll();
    EXPECT_TRUE(s.Keys().empty());
    EXPECT_FALSE(s.HasKey("b"));
    s.SetInt("after", 2);
    EXPECT_EQ(s.GetInt("after"), 2);
}

// ---- the SQLite store --------------------------------------------------------

TEST(SqlitePrefsStore, KeepsEverythingAcrossReopening) {
    TempDir dir;
    const fs::path dataDir = dir.path() / "nested" / "data";
    {
        SqlitePrefsStore s(dataDir);
        EXPECT_EQ(s.path(), dataDir / "prefs.sqlite3");
        s.SetInt("coins", -42);
        s.SetFloat("time", 1.25f);
        s.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        s.SetFloat("inf", std::numeric_limits<float>::infinity());
        s.SetString("exitTime", "1/1/2027 2:49:52 PM");
        s.SetInt("gone", 1);
        s.DeleteKey("gone");
    }
    EXPECT_TRUE(fs::exists(dataDir / "prefs.sqlite3"));
    SqlitePrefsStore s(dataDir);
    EXPECT_EQ(s.GetInt("coins"), -42);
    EXPECT_EQ(s.GetFloat("time"), 1.25f);
    ASSERT_TRUE(s.GetFloat("nan").has_value());
    EXPECT_TRUE(std::isnan(*s.GetFloat("nan")));
    EXPECT_EQ(s.GetFloat("inf"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(s.GetString("exitTime"), "1/1/2027 2:49:52 PM");
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"coins", "exitTime", "inf", "nan", "time"}));
}

// A child process writes as fast as it can and reports every write that has
// returned; it is killed mid-burst and each reported write must be on disk.
TEST(SqlitePrefsStore, EveryReturnedWriteSurvivesKill9) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        try {
            SqlitePrefsStore s(dir.path());
            for (int32_t i = 0; i < 10'000'000; ++i) {
                s.SetInt("burst/" + std::to_string(i), i);
                s.SetInt("latest", i);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        } catch (...) {
            _exit(2);
        }
        _exit(1);  // killed long before this
    }
    close(fds[1]);

    std::vector<int32_t> reported;
    int32_t value;
    while (reported.size() < 3000 && read(fds[0], &value, sizeof value) == sizeof value) {
        reported.push_back(value);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own, status " << status;
    // Reports that were in the pipe at the kill count too.
    while (read(fds[0], &value, sizeof value) == sizeof value) reported.push_back(value);
    close(fds[0]);
    ASSERT_GE(reported.size(), 3000u);

    SqlitePrefsStore s(dir.path());
    for (int32_t i : reported) {
        ASSERT_EQ(s.GetInt("burst/" + std::to_string(i)), i) << "write " << i << " was lost";
    }
    ASSERT_TRUE(s.GetInt("latest").has_value());
    EXPECT_GE(*s.GetInt("latest"), reported.back());
}

enum class Damage { Garbage, GarbageWithLogFiles, BrokenPages };

class SqliteRecovery : public ::testing::TestWithParam<Damage> {};

TEST_P(SqliteRecovery, UnreadableStoreIsMovedAsideAndOneErrorLogged) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite3";
    switch (GetParam()) {
        case Damage::Garbage:
            WriteFile(file, std::string(4096, 'x') + "not a database");
            break;
        case Damage::GarbageWithLogFiles:
            WriteFile(file, "garbage");
            WriteFile(dir.path() / "prefs.sqlite3-wal", "stale log");
            WriteFile(dir.path() / "prefs.sqlite3-shm", "stale index");
            break;
        case Damage::BrokenPages: {
            // A writer that dies leaves its latest commits in the log file.
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                SqlitePrefsStore s(dir.path());
                for (int i = 0; i < 3000; ++i) s.SetString("key" + std::to_string(i), "value");
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            ASSERT_TRUE(fs::exists(dir.path() / "prefs.sqlite3-wal"));
            std::string bytes = ReadFile(file);
            ASSERT_GT(bytes.size(), 3u * 4096);
            // Keep the header page, wreck the tree pages after it.
            for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = char(0xA5);
            WriteFile(file, bytes);
            break;
        }
    }
    const std::string original = ReadFile(file);
    const fs::path wal = dir.path() / "prefs.sqlite3-wal";
    const std::optional<std::string> originalWal =
        fs::exists(wal) ? std::optional(ReadFile(wal)) : std::nullopt;

    ScopedLogCapture logs;
    {
        SqlitePrefsStore s(dir.path());
        EXPECT_TRUE(s.Keys().empty());
        s.SetInt("fresh", 1);
    }
    ASSERT_EQ(logs.Count(LogLevel::Error), 1u);
    const std::string& text = logs.sink.entries.back().text;
    EXPECT_NE(text.find("Preferences store was unreadable"), std::string::npos) << text;
    EXPECT_NE(text.find("started fresh"), std::string::npos) << text;

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        if (std::regex_match(name, std::regex(R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6})"))) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(text.find(aside[0].string()), std::string::npos) << text;
    EXPECT_TRUE(ReadFile(aside[0]) == original) << "the moved file differs from the damaged one";
    // The log file goes with it, untouched: it may hold the latest writes.
    if (originalWal) {
        EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == *originalWal) << "the log file changed";
        EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
    }
    SqlitePrefsStore reopened(dir.path());
    EXPECT_EQ(reopened.GetInt("fresh"), 1);
    EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, SqliteRecovery,
                         ::testing::Values(Damage::Garbage, Damage::GarbageWithLogFiles,
                                           Damage::BrokenPages),
                         [](const ::testing::TestParamInfo<Damage>& info) -> std::string {
                             switch (info.param) {
                                 case Damage::Garbage:
                                     return "Garbage";
                                 case Damage::GarbageWithLogFiles:
                                     return "GarbageWithLogFiles";
                                 case Damage::BrokenPages:
                                     return "BrokenPagesWithLog";
                             }
                             return "Unknown";
                         });

TEST(SqlitePrefsStore, SecondDamagedStoreDoesNotOverwriteTheFirstMovedAside) {
    TempDir dir;
    ScopedLogCapture logs;
    for (const char* junk : {"first junk", "second junk"}) {
        WriteFile(dir.path() / "prefs.sqlite3", junk);
        SqlitePrefsStore s(dir.path());
    }
    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            contents.push_back(ReadFile(entry.path()));
        }
    }
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first junk", "second junk"}));
    EXPECT_EQ(logs.Count(LogLevel::Error), 2u);
}

TEST(SqlitePrefsStore, SecondOpenerOfTheDirectoryIsRefused) {
    TempDir dir;
    {
        SqlitePrefsStore first(dir.path());
        first.SetInt("k", 1);
        try {
            SqlitePrefsStore second(dir.path());
            FAIL() << "a second store opened the same directory";
        } catch (const PrefsLockedError& e) {
            EXPECT_NE(std::string(e.what()).find("another Stallkeeper is already using the data "
                                                 "directory " +
                                                 dir.path().string()),
                      std::string::npos)
                << e.what();
        }

        // Another process is refused too.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                SqlitePrefsStore s(dir.path());
            } catch (const PrefsLockedError&) {
                _exit(0);
            } catch (...) {
                _exit(2);
            }
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(first.GetInt("k"), 1);
    }
    // Once the first is closed the directory is free again.
    SqlitePrefsStore again(dir.path());
    EXPECT_EQ(again.GetInt("k"), 1);
}

// ---- the default data directory ------------------------------------------------

TEST(DataDir, FollowsXdgDataHomeThenHome) {
    ScopedEnv home("HOME", "/home/cook");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(DefaultDataDir(), fs::path("/data/xdg/stallkeeper"));
    }
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", unusable);
        EXPECT_EQ(DefaultDataDir(), fs::path("/home/cook/.local/share/stallkeeper"))
            << (unusable ? unusable : "(unset)");
    }
}

}  // namespace
