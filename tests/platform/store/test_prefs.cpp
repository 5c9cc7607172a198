// The preferences store contract (memory and SQLite), the SQLite store's
// durability, batches, salvage of damaged stores, failing writes and locking, and
// the default data directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include "platform/core/Component.h"
#include "platform/app/DataDir.h"
#include "platform/scene/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Prefs.h"
#include "platform/store/PrefsStore.h"
#include "platform/app/SaveNotice.h"
#include "platform/core/Scene.h"
#include "platform/store/SqlitePrefsStore.h"
#include "platform/ui/Text.h"
#include "support/FaultyVfs.h"
#include "support/StoreRows.h"

using namespace sk;
namespace fs = std::filesystem;

namespace {

// Makes a new directory for each object and removes it with its contents at the end of the scope.
// Tests declare it before the stores they open in it, so reverse destruction closes a store before
// its directory goes.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "sk-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer;
        // afterwards `pattern` holds the real name.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // With an error code a failed removal is ignored; the overload without one would throw out
        // of a destructor and end the test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Gives the file's bytes unchanged. A file that cannot be opened reads as an empty string, so
// callers that must tell the two apart check fs::exists first.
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
    // A null `value` clears the variable. `old_` stays empty when the variable was not set before,
    // which differs from a variable set to "": the destructor unsets the first and restores the
    // second.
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

// The log keeps the sink's address, so the destructor takes it out before the member itself is
// destroyed.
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
    // Takes the directory just to share a signature with SqliteStore, so that the fixture can open
    // either kind through Kind::Open.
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
    // Declared before the store, which is opened in it and must be destroyed first.
    TempDir dir;
    std::unique_ptr<PrefsStore> store = Kind::Open(dir.path());
};

using StoreKinds = ::testing::Types<MemoryStore, SqliteStore>;
// Runs the PrefsContract tests once per kind, so both stores must give the same answers to the
// same calls.
TYPED_TEST_SUITE(PrefsContract, StoreKinds);

TYPED_TEST(PrefsContract, EachTypeReadsBackOnlyAsItself) {
    PrefsStore& s = *this->store;
    // The length is given because the constructor from a plain C string would stop at the NUL and
    // leave just "a". Used as key and as value, it shows that neither is cut there.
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
    // Compared exactly: a float must come back with the same value, so a store that went through
    // text with too few digits would fail here or at the two extremes below.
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
    // An empty string is a value like another: the key counts as present.
    EXPECT_TRUE(s.HasKey("empty"));

    EXPECT_EQ(s.GetInt("absent"), std::nullopt);
    EXPECT_EQ(s.GetFloat("absent"), std::nullopt);
    EXPECT_EQ(s.GetString("absent"), std::nullopt);
    EXPECT_FALSE(s.HasKey("absent"));
}

// A key holds one value of one type. Setting another type must remove the old value, not leave it
// readable under its own getter, and must not list the key twice.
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
    // Keys come in byte order, not in dictionary order: 'B' is 0x42, '_' is 0x5F and 'a' is 0x61,
    // and a prefix such as "a" precedes "aa".
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"B", "_x", "a", "aa", "b"}));

    s.DeleteKey("a");
    // Deleting a key that was never set changes nothing and raises no error.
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

// Reads inside a batch see its own writes and deletions before anything is committed. The inner
// commit closes just the inner level; the later DeleteAll and SetInt still belong to the outer
// batch.
TYPED_TEST(PrefsContract, ABatchIsReadAtOnceAndNests) {
    PrefsStore& s = *this->store;
    s.SetInt("kept", 1);
    s.SetInt("gone", 1);
    s.BeginBatch();
    s.SetInt("kept", 2);
    s.DeleteKey("gone");
    s.BeginBatch();
    s.SetString("inner", "x");
    s.CommitBatch();
    EXPECT_EQ(s.GetInt("kept"), 2);
    EXPECT_FALSE(s.HasKey("gone"));
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"inner", "kept"}));
    // Inside the batch this must hide both the key set before the batch ("kept") and the one set
    // within it ("inner").
    s.DeleteAll();
    s.SetInt("after", 3);
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"after"});
    EXPECT_EQ(s.GetInt("kept"), std::nullopt);
    s.CommitBatch();
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"after"});
    EXPECT_EQ(s.writeFailure(), std::nullopt);
}

// ---- the SQLite store --------------------------------------------------------

TEST(SqlitePrefsStore, KeepsEverythingAcrossReopening) {
    TempDir dir;
    // Neither directory level exists yet, so the constructor has to create both.
    const fs::path dataDir = dir.path() / "nested" / "data";
    {
        // The inner scope closes this store before the next opens: a directory can be held by one
        // open store at a time.
        SqlitePrefsStore s(dataDir);
        EXPECT_EQ(s.path(), dataDir / "prefs.sqlite3");
        s.SetInt("coins", -42);
        s.SetFloat("time", 1.25f);
        // SQLite turns a NaN bound as a real into NULL, so the value needs care of its own to come
        // back as a float that is present.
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
    // Presence is checked first because the next line dereferences the optional; isnan is needed
    // since a NaN is not equal to itself.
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
        // The child writes to the pipe and the parent reads from it; both close the end they don't
        // use.
        close(fds[0]);
        try {
            SqlitePrefsStore s(dir.path());
            for (int32_t i = 0; i < 10'000'000; ++i) {
                s.SetInt("burst/" + std::to_string(i), i);
                s.SetInt("latest", i);
                // Sent after both SetInt calls have returned, so a number in the pipe stands for
                // two finished writes. Four bytes are far below the size up to which pipe writes
                // are atomic, so a kill cannot leave half a number.
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        } catch (...) {
            // _exit skips the destructors of the objects copied by fork, among them the TempDir,
            // which would delete the directory under the parent.
            _exit(2);
        }
        _exit(1);  // killed long before this
    }
    // While the parent held a write end itself, the second read loop would never see the end of
    // the pipe and would block after the child is gone.
    close(fds[1]);

    std::vector<int32_t> reported;
    int32_t value;
    // Stops after 3000 reports with the child still writing, or early when the child ends and the
    // pipe runs dry, which the status check then reports.
    while (reported.size() < 3000 && read(fds[0], &value, sizeof value) == sizeof value) {
        reported.push_back(value);
    }
    // SIGKILL leaves the child no chance to flush or close. The system itself runs on, so the test
    // covers the death of the process, not a loss of power.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The child's own exits (1 out of numbers, 2 exception, 3 failed pipe write) are not signals
    // and fail here, with the status in the message.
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
    // May be above the last report: the child can be killed after saving a number and before
    // sending it.
    EXPECT_GE(*s.GetInt("latest"), reported.back());
}

// ---- batches ---------------------------------------------------------------------

// Runs `body` in a child process that then ends at once, as a killed one would: what
// the body leaves open stays open.
void InDyingChild(const std::function<void()>& body) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            body();
        } catch (...) {
            _exit(2);
        }
        // Skips destructors and exit handlers, so the child's copies of the parent's stores and
        // temporary directories do no work.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// The first child dies with its batch open, the second after its outermost commit but without
// closing the store. The parent opens the directory after each death and looks at what reached the
// disk.
TEST(SqlitePrefsStore, ABatchIsSavedWholeAtItsOutermostCommitOrNotAtAll) {
    TempDir dir;
    InDyingChild([&] {
        auto& s = *new SqlitePrefsStore(dir.path());  // left open, as by a kill
        // Outside a batch, so it is saved at once and must outlive the child, while the later
        // deletion of the same key is lost with the open batch.
        s.SetInt("before", 1);
        s.BeginBatch();
        s.SetInt("totalCoinPref_high", 1);
        s.SetInt("totalCoinPref_low", 4);
        s.DeleteKey("before");
    });
    {
        SqlitePrefsStore s(dir.path());
        // Neither half of the coin pair is there and the deletion did not happen: the batch left
        // no part behind.
        EXPECT_EQ(s.Keys(), std::vector<std::string>{"before"});
    }
    InDyingChild([&] {
        auto& s = *new SqlitePrefsStore(dir.path());
        s.BeginBatch();
        s.DeleteAll();
        s.SetInt("policy", 1);
        s.BeginBatch();  // a scene load inside the frame
        s.SetString("sceneName", "TenvorGameScene 2");
        s.CommitBatch();
        // After the inner commit the outer batch is still open, yet its contents can be read. A
        // wrong answer ends the child with 3, which InDyingChild turns into a failure.
        if (s.Keys() != std::vector<std::string>{"policy", "sceneName"}) _exit(3);
        // The store is not closed after this, so the commit itself must have put the whole batch
        // on disk.
        s.CommitBatch();
    });
    SqlitePrefsStore s(dir.path());
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"policy", "sceneName"}));
    EXPECT_EQ(s.GetString("sceneName"), "TenvorGameScene 2");
}

// ---- damaged stores ------------------------------------------------------------

using Rows = test::StoreRows;
using test::ReadAll;

// A cleanly closed store of `n` rows of every type, long enough to fill a few pages.
Rows WriteRows(const fs::path& dir, const std::string& prefix, int n) {
    Rows rows;
    for (int i = 0; i < n; ++i) {
        // Starting at 1000 gives the numbers equal width, so for the 304 rows used here "key1000"
        // to "key1303" sort in the order they were made.
        std::string key = prefix + std::to_string(1000 + i);
        // The types take turns: row 0 is the integer -1000000, row 1 the float 1.25, row 2 a
        // string of 152 'c'. The strings are 150 to 349 long, and differing contents let a
        // salvaged row be checked against its key.
        if (i % 3 == 0)
            rows.emplace(key, int32_t(i * 7919 - 1'000'000));
        else if (i % 3 == 1)
            rows.emplace(key, float(i) + 0.25f);
        else
            rows.emplace(key, std::string(150 + size_t(i % 200), char('a' + i % 26)));
    }
    SqlitePrefsStore s(dir);
    // One batch saves the rows in a single commit instead of one commit per row.
    s.BeginBatch();
    for (const auto& [key, value] : rows) {
        if (auto* i = std::get_if<int32_t>(&value))
            s.SetInt(key, *i);
        else if (auto* f = std::get_if<float>(&value))
            s.SetFloat(key, *f);
        else
            s.SetString(key, std::get<std::string>(value));
    }
    s.CommitBatch();
    return rows;
}

// Changes a store file behind the store's back, on a connection of its own. Meant for a closed
// store.
void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // Copied before the buffer is freed, and the connection is closed before the result is
    // asserted, since a failing ASSERT returns at once.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Reads the page size from the SQLite header: two bytes, high byte first, so 0x10 0x00 is 4096.
// The value 1 stands for 65536, which does not fit in two bytes. `bytes` must hold at least 18
// bytes.
size_t PageSize(const std::string& bytes) {
    // The uint8_t casts matter where char is signed: 0x80, as in a 32768 byte page, would
    // otherwise become a huge number.
    size_t size = (size_t(uint8_t(bytes[16])) << 8) | size_t(uint8_t(bytes[17]));
    return size == 1 ? 65536 : size;
}

// The bounds below follow from this: three quarters are 228 rows, a quarter is 76, and kRows - 1
// demands that at least one row was lost.
constexpr int kRows = 304;
const fs::path kStore = "prefs.sqlite3";

// Zeroes a page in the middle of the store file.
void PageZeroed(const fs::path& dir) {
    std::string bytes = ReadFile(dir / kStore);
    size_t page = PageSize(bytes), pages = bytes.size() / page;
    // Six pages or more put the middle well away from the first, which holds the header and the
    // schema. With 20 pages of 4096 bytes, page index 10 is cleared, bytes 40960 to 45055.
    ASSERT_GE(pages, 6u);
    std::fill_n(bytes.begin() + std::ptrdiff_t(pages / 2 * page), page, '\0');
    WriteFile(dir / kStore, bytes);
}

struct DamageCase {
    const char* name;
    // Damages the store in `dir` (kRows rows, closed) and says which rows a salvage
    // may keep at least and at most.
    std::function<void(const fs::path& dir)> damage;
    // A range, because how many rows a lost page takes with it depends on how SQLite laid them
    // out. Equal bounds demand an exact count.
    size_t minKept, maxKept;
};

// Files that are no database must give no rows, and lost pages must cost some rows but not most of
// what is left. An extra column leaves key, type and value readable, so nothing may be lost;
// without a type column no row can be read back as what it was, so nothing is kept.
const DamageCase kDamages[] = {
    {"Garbage",
     [](const fs::path& dir) { WriteFile(dir / kStore, std::string(4096, 'x') + "not a store"); },
     0, 0},
    {"GarbageWithLogFiles",
     [](const fs::path& dir) {
         WriteFile(dir / kStore, "garbage");
         WriteFile(dir / "prefs.sqlite3-wal", "stale log");
         WriteFile(dir / "prefs.sqlite3-shm", "stale index");
     },
     0, 0},
    {"LastPageCutOff",
     [](const fs::path& dir) {
         std::string bytes = ReadFile(dir / kStore);
         // Cuts a whole page off the end, while the first page still describes the longer file.
         WriteFile(dir / kStore, bytes.substr(0, bytes.size() - PageSize(bytes)));
     },
     kRows * 3 / 4, kRows - 1},
    {"PageZeroed", PageZeroed, kRows * 3 / 4, kRows - 1},
    {"TruncatedToHalf",
     [](const fs::path& dir) {
         std::string bytes = ReadFile(dir / kStore);
         size_t page = PageSize(bytes);
         // Evaluated from left to right, so the cut falls on a page boundary: 21 pages become 10.
         WriteFile(dir / kStore, bytes.substr(0, bytes.size() / page / 2 * page));
     },
     kRows / 4, kRows - 1},
    {"WrongSchemaWithReadableRows",
     [](const fs::path& dir) { Sql(dir / kStore, "ALTER TABLE prefs ADD COLUMN note TEXT"); },
     kRows, kRows},
    {"WrongSchemaWithoutTypes",
     [](const fs::path& dir) { Sql(dir / kStore, "ALTER TABLE prefs RENAME COLUMN type TO kind"); },
     0, 0},
    {"ForeignLogFile",
     [](const fs::path& dir) {
         // Another store's writer died and left its log; the log lands beside ours.
         TempDir other;
         InDyingChild([&] {
             auto& s = *new SqlitePrefsStore(other.path());  // left open, as by a kill
             for (int i = 0; i < 50; ++i) s.SetInt("other" + std::to_string(i), i);
         });
         // A clean close of the last connection removes the log, so its presence shows that the
         // writer really left it behind.
         ASSERT_TRUE(fs::exists(other.path() / "prefs.sqlite3-wal"));
         // The rows of the log belong to another store. The test wants the 304 original rows and
         // fails on a key such as "other0", which the original never had.
         fs::copy_file(other.path() / "prefs.sqlite3-wal", dir / "prefs.sqlite3-wal");
     },
     kRows, kRows},
};

// gtest finds this by the argument's type and prints the case name instead of the bytes of the
// struct.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

// Damages a store, opens it, and checks the warning, the rows kept, the file moved aside and a
// second opening. A salvage may lose rows within the bounds of the case but may not invent or
// change one.
TEST_P(DamagedStore, KeepsEveryReadableRowInAFreshStoreAndTheFileAside) {
    TempDir dir;
    const Rows original = WriteRows(dir.path(), "key", kRows);
    GetParam().damage(dir.path());
    // An ASSERT that fails inside the damage function returns just from that function, so the test
    // has to stop itself.
    if (HasFatalFailure()) return;
    const fs::path file = dir.path() / kStore, wal = dir.path() / "prefs.sqlite3-wal";
    // Read before the store opens, since opening moves the file away.
    const std::string damaged = ReadFile(file);
    // Empty when the damage left no log file, which is not the same as an empty log.
    const std::optional<std::string> damagedWal =
        fs::exists(wal) ? std::optional(ReadFile(wal)) : std::nullopt;

    ScopedLogCapture logs;
    Rows kept;
    {
        SqlitePrefsStore s(dir.path());
        kept = ReadAll(s);
        s.SetInt("fresh", 1);
    }
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
    ASSERT_EQ(logs.Count(LogLevel::Warning), 1u);
    // Refers into the captured entries, so it is used before the store is reopened below, which
    // may log more. It also requires the warning to be the last message.
    const std::string& text = logs.sink.entries.back().text;
    const std::string count = std::to_string(kept.size()) + (kept.size() == 1 ? " row" : " rows");
    // rfind with position 0 tests for a prefix. The reason inside the brackets is left open, as it
    // differs with the damage.
    EXPECT_EQ(text.rfind("Preferences store was damaged (", 0), 0u) << text;
    EXPECT_NE(text.find("): kept " + count + " in a fresh store"), std::string::npos) << text;

    EXPECT_GE(kept.size(), GetParam().minKept);
    EXPECT_LE(kept.size(), GetParam().maxKept);
    for (const auto& [key, value] : kept) {
        auto it = original.find(key);
        // Catches rows taken over from a foreign log file or made up from damaged pages.
        ASSERT_NE(it, original.end()) << "kept a row the store never had: " << key;
        EXPECT_TRUE(it->second == value) << "row " << key << " changed";
    }

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        // The whole name has to match, so a log file moved along as "...-wal" is not counted as a
        // second store.
        if (std::regex_match(name, std::regex(R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6})")))
            aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(text.find("moved the damaged file to " + aside[0].string()), std::string::npos)
        << text;
    EXPECT_TRUE(ReadFile(aside[0]) == damaged)
        << "the file kept aside differs from the damaged one";
    // The log file goes with it, untouched: it may hold the latest writes.
    if (damagedWal) {
        EXPECT_TRUE(ReadFile(aside[0].string() + "-wal") == *damagedWal) << "the log file changed";
    }

    // The fresh store must open as a sound one: same rows, the added key, and still one warning in
    // total.
    SqlitePrefsStore reopened(dir.path());
    Rows expected = kept;
    expected.emplace("fresh", int32_t(1));
    EXPECT_TRUE(ReadAll(reopened) == expected);
    EXPECT_EQ(logs.Count(LogLevel::Warning), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStore, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             // The case name becomes part of the test name, so names must be
                             // unique and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

// A writer that dies leaves its latest commits in the log file: a salvage of the
// store reads them too.
TEST(SqlitePrefsStore, ASalvageKeepsTheLatestWritesInTheLogFileOfItsOwnStore) {
    TempDir dir;
    // Closed cleanly, so these rows are in the main file and the log left below belongs to the
    // later write.
    const Rows original = WriteRows(dir.path(), "key", kRows);
    InDyingChild([&] {
        auto& s = *new SqlitePrefsStore(dir.path());  // left open, as by a kill
        s.SetString("zz-latest", "in the log only");
    });
    ASSERT_TRUE(fs::exists(dir.path() / "prefs.sqlite3-wal"));
    // Damages the main file and leaves the log as it is.
    PageZeroed(dir.path());

    ScopedLogCapture logs;
    SqlitePrefsStore s(dir.path());
    ASSERT_EQ(logs.Count(LogLevel::Warning), 1u);
    Rows kept = ReadAll(s);
    EXPECT_GE(kept.size(), size_t(kRows) * 3 / 4);
    EXPECT_EQ(s.GetString("zz-latest"), "in the log only");
}

// Both stores may be moved aside within the same second, and the names carry a time of one second
// resolution, so the second move has to find a free name. The contents are compared because the
// names cannot be foretold.
TEST(SqlitePrefsStore, SecondDamagedStoreDoesNotOverwriteTheFirstMovedAside) {
    TempDir dir;
    ScopedLogCapture logs;
    for (const char* junk : {"first junk", "second junk"}) {
        WriteFile(dir.path() / "prefs.sqlite3", junk);
        // Opened for the salvage in its constructor and closed at the end of the turn, which frees
        // the directory for the next.
        SqlitePrefsStore s(dir.path());
    }
    std::vector<std::string> contents;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            contents.push_back(ReadFile(entry.path()));
        }
    }
    // A directory is listed in no fixed order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first junk", "second junk"}));
    EXPECT_EQ(logs.Count(LogLevel::Warning), 2u);
}

// ---- failing writes ----------------------------------------------------------

// What is on disk, read past the store.
Rows OnDisk(const fs::path& dir) {
    Rows rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2((dir / kStore).c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        rows.emplace(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                     int32_t(sqlite3_column_int(stmt, 1)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

TEST(SqlitePrefsStore, WritesThatCannotBeSavedStayReadableAndAreSavedByALaterCommit) {
    test::FaultyVfs::Install();
    TempDir dir;
    {
        SqlitePrefsStore s(dir.path());
        s.SetInt("level", 4);
        EXPECT_EQ(s.writeFailure(), std::nullopt);

        // From here on writes fail with this SQLite result code, until the call with 0 ends it.
        test::FaultyVfs::FailWrites(SQLITE_FULL);
        s.BeginBatch();
        s.SetInt("level", 5);
        s.SetInt("coins", 3);
        s.CommitBatch();
        s.SetInt("outside", 1);  // outside a batch: tried at once, kept as well
        test::FaultyVfs::FailWrites(0);
        // The failure is remembered after the disk works again: it stays until a later commit has
        // saved what waited.
        ASSERT_TRUE(s.writeFailure().has_value());
        EXPECT_EQ(s.writeFailure()->problem, PrefsWriteProblem::DiskFull);
        EXPECT_EQ(s.writeFailure()->Reason(), "the disk is full");
        EXPECT_NE(s.writeFailure()->detail.find(s.path().string()), std::string::npos);
        EXPECT_EQ(s.GetInt("level"), 5);
        EXPECT_EQ(s.Keys(), (std::vector<std::string>{"coins", "level", "outside"}));
        // The disk still has the old value, while the store answers with the new one.
        EXPECT_TRUE(OnDisk(dir.path()) == (Rows{{"level", int32_t(4)}}));

        // The next frame's commit, with nothing new, saves what waited.
        s.BeginBatch();
        s.CommitBatch();
        EXPECT_EQ(s.writeFailure(), std::nullopt);
    }
    EXPECT_TRUE(OnDisk(dir.path()) ==
                (Rows{{"coins", int32_t(3)}, {"level", int32_t(5)}, {"outside", int32_t(1)}}));
}

TEST(SqlitePrefsStore, AnotherProgramHoldingTheFileIsToldApartAndWaitedOut) {
    TempDir dir;
    SqlitePrefsStore s(dir.path());
    s.SetInt("level", 4);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(s.path().c_str(), &other), SQLITE_OK);
    // Takes the write lock at once, without writing anything, and holds it until COMMIT.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s.SetInt("level", 5);
    ASSERT_TRUE(s.writeFailure().has_value());
    EXPECT_EQ(s.writeFailure()->problem, PrefsWriteProblem::Locked);
    EXPECT_EQ(s.writeFailure()->Reason(), "another program is using the save file");
    EXPECT_EQ(s.GetInt("level"), 5);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // No batch is open here: the call just tries again to save the waiting value.
    s.CommitBatch();
    EXPECT_EQ(s.writeFailure(), std::nullopt);
    EXPECT_TRUE(OnDisk(dir.path()) == (Rows{{"level", int32_t(5)}}));
}

// Counts its frames into the store, as game code saving progress does.
class FrameSaver : public Component {
    SK_TYPE(FrameSaver)
public:
    // Reads back its own last write, so the count also shows that unsaved values are readable. If
    // reads came from the disk, the count would stop at 2 while saving fails.
    void Update() override { Prefs::SetInt("frames", Prefs::GetInt("frames") + 1); }
    template <class V>
    void Reflect(V&) {}
};

SK_REGISTER_COMPONENT(FrameSaver, 0);

// Null when there is no banner. It is looked for among the roots that outlive a scene change.
GameObject* Banner(Engine& e) {
    for (GameObject* root : e.dontDestroyScene().rootObjects())
        if (root->name == SaveNotice::kObjectName) return root;
    return nullptr;
}

TEST(SaveNotice, ThePlayerIsToldOnceWhileProgressCannotBeSavedAndTheGameGoesOn) {
    test::FaultyVfs::Install();
    TempDir dir;
    ScopedLogCapture logs;
    {
        Engine e;
        e.SetPrefs(std::make_unique<SqlitePrefsStore>(dir.path()));
        e.CreateObject("Saver", nullptr).AddComponent<FrameSaver>();
        e.Frame(1.0f / 60);
        EXPECT_EQ(Banner(e), nullptr);

        test::FaultyVfs::FailWrites(SQLITE_FULL);
        // Five failing frames take the counter from 1 to 6 but may log a single error: the notice
        // speaks when the trouble begins, not in each frame.
        for (int i = 0; i < 5; ++i) e.Frame(1.0f / 60);
        test::FaultyVfs::FailWrites(0);
        EXPECT_EQ(Prefs::GetInt("frames"), 6);  // the frames kept counting, in memory
        ASSERT_EQ(logs.Count(LogLevel::Error), 1u);
        EXPECT_EQ(logs.sink.entries.back().text.rfind(
                      "Progress cannot be saved: the disk is full (" + dir.path().string(), 0),
                  0u)
            << logs.sink.entries.back().text;
        GameObject* banner = Banner(e);
        ASSERT_NE(banner, nullptr);
        auto* text = banner->GetComponentInChildren<Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, "Progress cannot be saved: the disk is full");
        EXPECT_FALSE(text->raycastTarget);
        EXPECT_EQ(e.Module<SaveNotice>().text(), text->text);

        // The next frame's commit saves all that waited; the banner goes.
        e.Frame(1.0f / 60);
        EXPECT_TRUE(logs.sink.Contains(LogLevel::Info, "Progress is saved again"));
        EXPECT_EQ(e.Module<SaveNotice>().text(), "");
        // The text is empty as soon as saving works; the banner object is checked one frame later.
        e.Frame(1.0f / 60);
        EXPECT_EQ(Banner(e), nullptr);
        EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
    }
    // One good frame, five failing and two good ones make 8.
    EXPECT_TRUE(OnDisk(dir.path()) == (Rows{{"frames", int32_t(8)}}));
}

// Runs `body` as a user that file permissions apply to (the superuser ignores them),
// in a child process; `dir` is handed to that user first.
void AsUnprivilegedUser(const fs::path& dir, const std::function<void()>& body) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            // The order matters: chown needs the superuser, and after setuid the process could no
            // longer change its group.
            if (chown(dir.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 ||
                setuid(kNobody) != 0)
                _exit(77);
        }
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 77 is kept for "could not change user", which skips the test rather than failing it.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot drop privileges";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(SqlitePrefsStore, AReadOnlyStoreFileOpensAndSaysWhyNothingIsSaved) {
    TempDir dir;
    AsUnprivilegedUser(dir.path(), [&] {
        { SqlitePrefsStore(dir.path()).SetInt("level", 4); }
        // Done after the temporary store has closed, so the file exists and has its row.
        ASSERT_EQ(chmod((dir.path() / kStore).c_str(), 0444), 0);
        SqlitePrefsStore s(dir.path());
        EXPECT_EQ(s.GetInt("level"), 4);
        // Opening and reading work; it is the write that meets the read-only file, and its value
        // stays readable like that of other failed writes.
        s.SetInt("level", 5);
        EXPECT_EQ(s.GetInt("level"), 5);
        ASSERT_TRUE(s.writeFailure().has_value());
        EXPECT_EQ(s.writeFailure()->problem, PrefsWriteProblem::ReadOnly);
        EXPECT_EQ(s.writeFailure()->Reason(), "the save file is read-only");
    });
}

TEST(SqlitePrefsStore, AReadOnlyDataDirectoryIsRefusedWithWhatToDo) {
    TempDir dir;
    AsUnprivilegedUser(dir.path(), [&] {
        // The directory can be listed and entered, but no file can be created in it.
        ASSERT_EQ(chmod(dir.path().c_str(), 0555), 0);
        try {
            SqlitePrefsStore s(dir.path());
            // Records the failure and goes on, where FAIL would return and skip the chmod that
            // restores the directory.
            ADD_FAILURE() << "a store opened in a read-only directory";
        } catch (const PrefsError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "the data directory " + dir.path().string() +
                          " is read-only (Permission denied): make it writable, or start the "
                          "game with --data-dir and a writable directory");
        }
        chmod(dir.path().c_str(), 0755);
    });
}

TEST(SqlitePrefsStore, SecondOpenerOfTheDirectoryIsRefused) {
    TempDir dir;
    {
        SqlitePrefsStore first(dir.path());
        first.SetInt("k", 1);
        try {
            // Tried within the same process too, where POSIX record locks alone would not refuse a
            // second opener.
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
        InDyingChild([&] {
            // The expected refusal returns and so exits with 0. A successful opening exits with 1,
            // and another exception ends as 2 in InDyingChild.
            try {
                SqlitePrefsStore s(dir.path());
            } catch (const PrefsLockedError&) {
                return;
            }
            _exit(1);
        });
        // The refused attempts must not have disturbed the first store.
        EXPECT_EQ(first.GetInt("k"), 1);
    }
    // Once the first is closed the directory is free again.
    SqlitePrefsStore again(dir.path());
    EXPECT_EQ(again.GetInt("k"), 1);
}

// ---- the default data directory ------------------------------------------------

TEST(DataDir, FollowsXdgDataHomeThenHome) {
    // Sets a known home first, so the fallback does not depend on the machine running the test.
    ScopedEnv home("HOME", "/home/cook");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(DefaultDataDir(), fs::path("/data/xdg/stallkeeper"));
    }
    // Unset, empty and relative values are all passed over in favour of HOME. The cast gives the
    // list one element type; a bare nullptr beside string literals would not compile.
    for (const char* unusable : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdg("XDG_DATA_HOME", unusable);
        EXPECT_EQ(DefaultDataDir(), fs::path("/home/cook/.local/share/stallkeeper"))
            << (unusable ? unusable : "(unset)");
    }
}

}  // namespace
