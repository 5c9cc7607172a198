#include "platform/store/SqlitePrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"

namespace sk {

namespace {

namespace fs = std::filesystem;

// How a value's type is recorded next to it.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";

// Thrown inside the open sequence when the file is there but is not a database
// we can read; the store moves it aside and starts again.
struct Unreadable {
    std::string reason;
};

bool IsUnreadableCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// Exclusive advisory lock on a file in the data directory, held while the
// store is open. flock() locks belong to the open file description, so a second
// store in the same process is refused as well as one in another process.
class DirectoryLock {
public:
    explicit DirectoryLock(const fs::path& dataDir) {
        fs::path lockPath = dataDir / SqlitePrefsStore::kLockFileName;
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            throw PrefsError("cannot open " + lockPath.string() + ": " + std::strerror(errno));
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            int err = errno;
            ::close(fd_);
            fd_ = -1;
            if (err == EWOULDBLOCK) {
                throw PrefsLockedError("another Stallkeeper is already using the data directory " +
                                       dataDir.string());
            }
            throw PrefsError("cannot lock " + lockPath.string() + ": " + std::strerror(err));
        }
    }
    ~DirectoryLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
    int fd_ = -1;
};

// Resets a cached statement when a call is done with it, so that no read
// transaction stays open and no binding leaks into the next call.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    void BindKey(const std::string& key) {
        sqlite3_bind_text(stmt_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

}  // namespace

struct SqlitePrefsStore::Impl {
    fs::path dataDir;
    fs::path path;
    DirectoryLock lock;
    sqlite3* db = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* keys = nullptr;

    Impl(fs::path dir, fs::path file)
        : dataDir(std::move(dir)), path(std::move(file)), lock(dataDir) {}
    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** s : {&set, &get, &has, &del, &delAll, &keys}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Runs one open step: unreadable-file codes become Unreadable, others PrefsError.
    void Check(int rc, const char* what) {
        if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
        std::string msg = Message();
        if (IsUnreadableCode(rc)) throw Unreadable{msg};
        throw PrefsError(std::string("cannot open the preferences store ") + path.string() + " (" +
                         what + "): " + msg);
    }

    void Exec(const char* sql, const char* what) {
        Check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), what);
    }

    void Prepare(const char* sql, sqlite3_stmt** out) {
        Check(sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr), "prepare");
    }

    std::string PragmaText(const char* sql, const char* what) {
        sqlite3_stmt* stmt = nullptr;
        Check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), what);
        int rc = sqlite3_step(stmt);
        std::string text;
        if (rc == SQLITE_ROW) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            if (t) text = t;
        }
        sqlite3_finalize(stmt);
        Check(rc, what);
        return text;
    }

    void Open() {
        // A file that does not even start like a database is left to us alone:
        // SQLite would reset a log file lying beside it.
        if (!HasDatabaseHeader()) throw Unreadable{"file is not a database"};

        int rc =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK && !db) {
            throw PrefsError("cannot open the preferences store: out of memory");
        }
        Check(rc, "open");
        sqlite3_extended_result_codes(db, 1);
        // Only a tool looking at the file could hold it briefly; we hold the directory lock.
        sqlite3_busy_timeout(db, 2000);

        // Until the file has passed the check, closing must not copy the log into
        // it or delete the log: a damaged store is moved aside as it was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        std::string check = PragmaText("PRAGMA quick_check", "check");
        if (check != "ok") throw Unreadable{check.empty() ? "integrity check failed" : check};
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

        std::string mode = PragmaText("PRAGMA journal_mode=WAL", "journal mode");
        if (mode != "wal") {
            Log::Warning("Preferences store could not use write-ahead logging (journal mode " +
                         mode + "); writes will be slower");
        }
        // In WAL mode NORMAL keeps every committed write through a crash or kill of
        // the process: the commit is in the log file before the write returns.
        Exec("PRAGMA synchronous=NORMAL", "synchronous");
        Exec(kSchema, "schema");

        Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &set);
        Prepare("SELECT type, value FROM prefs WHERE key = ?1", &get);
        Prepare("SELECT 1 FROM prefs WHERE key = ?1", &has);
        Prepare("DELETE FROM prefs WHERE key = ?1", &del);
        Prepare("DELETE FROM prefs", &delAll);
        Prepare("SELECT key FROM prefs ORDER BY key", &keys);
    }

    // True for a missing or empty file (a fresh store) and for one that starts
    // with the SQLite header.
    bool HasDatabaseHeader() const {
        static constexpr char kHeader[] = "SQLite format 3";  // with its NUL: 16 bytes
        std::error_code ec;
        if (!fs::exists(path, ec) || fs::file_size(path, ec) == 0) return true;
        std::ifstream in(path, std::ios::binary);
        char head[sizeof kHeader] = {};
        in.read(head, sizeof head);
        // A file that cannot be read is SQLite's to report.
        if (!in && in.gcount() == 0) return true;
        return in.gcount() == std::streamsize(sizeof head) &&
               std::memcmp(head, kHeader, sizeof head) == 0;
    }

    // Moves the store file and its log files to a dated name beside them.
    fs::path MoveAside() {
        std::string base = path.filename().string() + ".corrupt-" + LocalStamp();
        fs::path aside = dataDir / base;
        for (int n = 2; fs::exists(aside) || fs::exists(WithSuffix(aside, "-wal")); ++n) {
            aside = dataDir / (base + "-" + std::to_string(n));
        }
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::path from = WithSuffix(path, suffix);
            std::error_code ec;
            if (!fs::exists(from, ec)) continue;
            fs::rename(from, WithSuffix(aside, suffix), ec);
            if (ec) {
                throw PrefsError("the preferences store " + path.string() +
                                 " is unreadable and could not be moved aside: " + ec.message());
            }
        }
        return aside;
    }

    void OpenOrRecover() {
        try {
            Open();
            return;
        } catch (const Unreadable& u) {
            Close();
            fs::path aside = MoveAside();
            Log::Error("Preferences store was unreadable (" + u.reason + "); moved it to " +
                       aside.string() + " and started fresh");
        }
        try {
            Open();
        } catch (const Unreadable& u) {
            Close();
            throw PrefsError("cannot create a fresh preferences store " + path.string() + ": " +
                             u.reason);
        } catch (...) {
            Close();
            throw;
        }
    }

    void Step(StatementUse& use, const std::string& key, const char* what) {
        int rc = sqlite3_step(use.get());
        if (rc != SQLITE_DONE) {
            throw PrefsError(std::string("could not ") + what + " preference \"" + key +
                             "\": " + Message());
        }
    }

    void Write(const std::string& key, ValueType type, auto bindValue) {
        StatementUse use(set);
        use.BindKey(key);
        sqlite3_bind_int(set, 2, int(type));
        bindValue(set);
        Step(use, key, "save");
    }

    // Steps a keyed read. Returns false when the key is missing.
    bool ReadRow(StatementUse& use, const std::string& key) const {
        use.BindKey(key);
        int rc = sqlite3_step(use.get());
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw PrefsError("could not read preference \"" + key + "\": " + Message());
    }
};

SqlitePrefsStore::SqlitePrefsStore(const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        throw PrefsError("cannot create the data directory " + dataDir.string() + ": " +
                         ec.message());
    }
    // Absolute, so that log lines and errors say plainly where the files are.
    fs::path dir = fs::absolute(dataDir, ec);
    if (ec) dir = dataDir;
    impl_ = std::make_unique<Impl>(dir, dir / kFileName);
    impl_->OpenOrRecover();
}

SqlitePrefsStore::~SqlitePrefsStore() = default;

const fs::path& SqlitePrefsStore::path() const {
    return impl_->path;
}

void SqlitePrefsStore::SetInt(const std::string& key, int32_t value) {
    impl_->Write(key, ValueType::Int, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void SqlitePrefsStore::SetFloat(const std::string& key, float value) {
    impl_->Write(key, ValueType::Float,
                 [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, double(value)); });
}

void SqlitePrefsStore::SetString(const std::string& key, const std::string& value) {
    impl_->Write(key, ValueType::String, [&](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), int(value.size()), SQLITE_TRANSIENT);
    });
}

std::optional<int32_t> SqlitePrefsStore::GetInt(const std::string& key) const {
    StatementUse use(impl_->get);
    if (!impl_->ReadRow(use, key)) return std::nullopt;
    if (sqlite3_column_int(use.get(), 0) != int(ValueType::Int)) return std::nullopt;
    return int32_t(sqlite3_column_int(use.get(), 1));
}

std::optional<float> SqlitePrefsStore::GetFloat(const std::string& key) const {
    StatementUse use(impl_->get);
    if (!impl_->ReadRow(use, key)) return std::nullopt;
    if (sqlite3_column_int(use.get(), 0) != int(ValueType::Float)) return std::nullopt;
    // SQLite stores a NaN as NULL.
    if (sqlite3_column_type(use.get(), 1) == SQLITE_NULL) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return float(sqlite3_column_double(use.get(), 1));
}

std::optional<std::string> SqlitePrefsStore::GetString(const std::string& key) const {
    StatementUse use(impl_->get);
    if (!impl_->ReadRow(use, key)) return std::nullopt;
    if (sqlite3_column_int(use.get(), 0) != int(ValueType::String)) return std::nullopt;
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 1));
    int size = sqlite3_column_bytes(use.get(), 1);
    return text ? std::string(text, size_t(size)) : std::string();
}

bool SqlitePrefsStore::HasKey(const std::string& key) const {
    StatementUse use(impl_->has);
    return impl_->ReadRow(use, key);
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
    StatementUse use(impl_->del);
    use.BindKey(key);
    impl_->Step(use, key, "delete");
}

void SqlitePrefsStore::DeleteAll() {
    StatementUse use(impl_->delAll);
    int rc = sqlite3_step(impl_->delAll);
    if (rc != SQLITE_DONE)
        throw PrefsError("could not delete all preferences: " + impl_->Message());
}

std::vector<std::string> SqlitePrefsStore::Keys() const {
    StatementUse use(impl_->keys);
    std::vector<std::string> out;
    int rc;
    while ((rc = sqlite3_step(impl_->keys)) == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(impl_->keys, 0));
        int size = sqlite3_column_bytes(impl_->keys, 0);
        out.emplace_back(text ? text : "", size_t(size));
    }
    if (rc != SQLITE_DONE) throw PrefsError("could not list preferences: " + impl_->Message());
    return out;
}

}  // namespace sk
