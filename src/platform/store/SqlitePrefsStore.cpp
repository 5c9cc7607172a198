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
#include <map>
#include <random>
#include <set>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/PrefsSalvage.h"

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

// How long an operation waits for a lock another program holds. Opening waits
// long; a commit during play waits briefly, since the next frame tries again.
constexpr int kOpenBusyMs = 2000;
constexpr int kPlayBusyMs = 20;

// Where the database header keeps the user version, which holds the store's own
// random number: a log file whose pages carry another number is not this store's.
constexpr std::streamoff kUserVersionOffset = 60;

// Thrown inside the open sequence when the file is there but is not a store we can
// read; the store salvages what it can into a fresh file.
struct Unreadable {
    std::string reason;
    bool foreignLog = false;  // the file is sound, its log file is another store's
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

// The user version in the file's own header (not what a log file would make it);
// 0 when the file is too short to have one.
int32_t HeaderUserVersion(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char bytes[4] = {};
    in.seekg(kUserVersionOffset);
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return 0;
    return int32_t(uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
                   uint32_t(bytes[3]));
}

int32_t NewStoreId() {
    std::random_device device;
    std::uniform_int_distribution<int32_t> pick(1, std::numeric_limits<int32_t>::max());
    return pick(device);
}

PrefsWriteProblem ProblemOf(int rc, int systemErrno) {
    int primary = rc & 0xff;
    if (primary == SQLITE_FULL) return PrefsWriteProblem::DiskFull;
    if (primary == SQLITE_READONLY) return PrefsWriteProblem::ReadOnly;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return PrefsWriteProblem::Locked;
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) {
        switch (systemErrno) {
            case ENOSPC:
            case EDQUOT:
            case EFBIG:
                return PrefsWriteProblem::DiskFull;
            case EROFS:
            case EACCES:
            case EPERM:
                return PrefsWriteProblem::ReadOnly;
            default:
                break;
        }
    }
    return PrefsWriteProblem::Other;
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
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

// The data directory must take new files (the store, its log, the lock).
void CheckWritable(const fs::path& dir) {
    if (::access(dir.c_str(), W_OK) == 0) return;
    int err = errno;
    if (err != EACCES && err != EROFS && err != EPERM) return;  // the open reports the rest
    throw PrefsError("the data directory " + dir.string() + " is read-only (" + std::strerror(err) +
                     "): make it writable, or start the game with --data-dir and a writable "
                     "directory");
}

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
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    // Writes not saved yet: the batch's, and any that a failed commit left. A key
    // mapped to nullopt was deleted; `clearAll` drops every saved row first.
    std::map<std::string, std::optional<PrefsValue>> pending;
    bool clearAll = false;
    int batchDepth = 0;
    std::optional<PrefsWriteFailure> failure;

    Impl(fs::path dir, fs::path file)
        : dataDir(std::move(dir)), path(std::move(file)), lock(dataDir) {}
    ~Impl() { Close(); }

    void Close() {
        for (sqlite3_stmt** s :
             {&set, &get, &has, &del, &delAll, &keys, &begin, &commit, &rollback}) {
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

    // The rows of a pragma or query, each row's columns as text.
    std::vector<std::vector<std::string>> Rows(const char* sql, const char* what) {
        sqlite3_stmt* stmt = nullptr;
        Check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), what);
        std::vector<std::vector<std::string>> rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<std::string>& row = rows.emplace_back();
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                row.emplace_back(t ? t : "");
            }
        }
        sqlite3_finalize(stmt);
        Check(rc, what);
        return rows;
    }

    std::string PragmaText(const char* sql, const char* what) {
        auto rows = Rows(sql, what);
        return rows.empty() || rows[0].empty() ? std::string() : rows[0][0];
    }

    // Why the prefs table is not the one this store writes, or empty when it is (or
    // when there is none yet).
    std::string SchemaProblem() {
        auto columns =
            Rows("SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", "layout check");
        if (columns.empty()) {
            auto objects = Rows("SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'",
                                "layout check");
            if (objects.empty()) return {};
            return "it holds no table of preferences but " + objects[0][0];
        }
        const std::vector<std::vector<std::string>> expected{
            {"key", "1"}, {"type", "0"}, {"value", "0"}};
        if (columns == expected) return {};
        std::string found;
        for (const auto& c : columns) found += (found.empty() ? "" : ", ") + c[0];
        return "its table of preferences has the columns " + found + " instead of key, type, value";
    }

    void Open() {
        // A file that does not even start like a database is left to us alone:
        // SQLite would reset a log file lying beside it.
        if (!HasDatabaseHeader()) throw Unreadable{"file is not a database"};
        const int32_t fileId = HeaderUserVersion(path);

        int rc =
            sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK && !db) {
            throw PrefsError("cannot open the preferences store: out of memory");
        }
        Check(rc, "open");
        sqlite3_extended_result_codes(db, 1);
        // Only a tool looking at the file could hold it briefly; we hold the directory lock.
        sqlite3_busy_timeout(db, kOpenBusyMs);

        // Until the file has passed the checks, closing must not copy the log into
        // it or delete the log: a damaged store is moved aside as it was found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        std::string check = PragmaText("PRAGMA quick_check", "check");
        if (check != "ok") throw Unreadable{check.empty() ? "integrity check failed" : check};
        if (std::string layout = SchemaProblem(); !layout.empty()) throw Unreadable{layout};
        int32_t id = int32_t(std::stol(PragmaText("PRAGMA user_version", "identity")));
        if (fileId != 0 && id != fileId)
            throw Unreadable{"its log file belongs to another store", true};
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

        // A new store takes its number before it switches to the log, so that the
        // number is in the file itself from the start. Nothing is lost if that one
        // write does not reach the disk, so it waits for no sync.
        if (id == 0 && sqlite3_db_readonly(db, "main") == 0) {
            Exec("PRAGMA synchronous=OFF", "synchronous");
            std::string sql = "PRAGMA user_version = " + std::to_string(NewStoreId());
            Exec(sql.c_str(), "identity");
        }
        std::string mode = PragmaText("PRAGMA journal_mode=WAL", "journal mode");
        if (mode != "wal") {
            Log::Warning("Preferences store could not use write-ahead logging (journal mode " +
                         mode + "); writes will be slower");
        }
        // In WAL mode NORMAL keeps every committed write through a crash or kill of
        // the process: the commit is in the log file before the commit returns.
        Exec("PRAGMA synchronous=NORMAL", "synchronous");
        Exec(kSchema, "schema");

        Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &set);
        Prepare("SELECT type, value FROM prefs WHERE key = ?1", &get);
        Prepare("SELECT 1 FROM prefs WHERE key = ?1", &has);
        Prepare("DELETE FROM prefs WHERE key = ?1", &del);
        Prepare("DELETE FROM prefs", &delAll);
        Prepare("SELECT key FROM prefs ORDER BY key", &keys);
        Prepare("BEGIN IMMEDIATE", &begin);
        Prepare("COMMIT", &commit);
        Prepare("ROLLBACK", &rollback);
        sqlite3_busy_timeout(db, kPlayBusyMs);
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
                                 " is damaged and could not be moved aside: " + ec.message());
            }
        }
        return aside;
    }

    // The rows still readable in the moved-aside files, read from a scratch copy so
    // that the kept files stay as they were found. A log file that belongs to
    // another store is left out: its pages are not this store's.
    std::vector<SalvagedRow> Salvage(const fs::path& aside, bool withLog) {
        fs::path scratch = dataDir / (path.filename().string() + ".salvage");
        auto removeScratch = [&] {
            std::error_code ec;
            for (const char* suffix : {"", "-wal", "-shm", "-journal"})
                fs::remove(WithSuffix(scratch, suffix), ec);
        };
        removeScratch();
        std::vector<SalvagedRow> rows;
        std::error_code ec;
        fs::copy_file(aside, scratch, ec);
        if (!ec && withLog && fs::exists(WithSuffix(aside, "-wal")))
            fs::copy_file(WithSuffix(aside, "-wal"), WithSuffix(scratch, "-wal"), ec);
        if (!ec) rows = ReadSalvageableRows(scratch);
        removeScratch();
        return rows;
    }

    void OpenOrSalvage() {
        std::string reason;
        bool foreignLog = false;
        try {
            Open();
            return;
        } catch (const Unreadable& u) {
            reason = u.reason;
            foreignLog = u.foreignLog;
        } catch (...) {
            Close();
            throw;
        }
        Close();
        fs::path aside = MoveAside();
        std::vector<SalvagedRow> rows = Salvage(aside, !foreignLog);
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
        for (auto& row : rows) pending[row.key] = std::move(row.value);
        Commit();
        Log::Warning("Preferences store was damaged (" + reason + "): kept " +
                     std::to_string(rows.size()) + (rows.size() == 1 ? " row" : " rows") +
                     " in a fresh store and moved the damaged file to " + aside.string());
    }

    // ---- reads ----

    // The unsaved state of `key`: nullopt when the saved rows tell, else what it
    // holds now (nullopt inside: nothing).
    const std::optional<PrefsValue>* Pending(const std::string& key) const {
        static const std::optional<PrefsValue> kNothing;
        auto it = pending.find(key);
        if (it != pending.end()) return &it->second;
        return clearAll ? &kNothing : nullptr;
    }

    std::optional<PrefsValue> Read(const std::string& key) {
        if (const auto* p = Pending(key)) return *p;
        StatementUse use(get);
        use.BindKey(key);
        int rc = use.Step();
        if (rc == SQLITE_DONE) return std::nullopt;
        if (rc != SQLITE_ROW)
            throw PrefsError("could not read preference \"" + key + "\": " + Message());
        switch (ValueType(sqlite3_column_int(get, 0))) {
            case ValueType::Int:
                return PrefsValue(int32_t(sqlite3_column_int(get, 1)));
            case ValueType::Float:
                // SQLite stores a NaN as NULL.
                if (sqlite3_column_type(get, 1) == SQLITE_NULL)
                    return PrefsValue(std::numeric_limits<float>::quiet_NaN());
                return PrefsValue(float(sqlite3_column_double(get, 1)));
            case ValueType::String: {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get, 1));
                int size = sqlite3_column_bytes(get, 1);
                return PrefsValue(text ? std::string(text, size_t(size)) : std::string());
            }
        }
        return std::nullopt;  // a type this store never writes
    }

    bool Has(const std::string& key) {
        if (const auto* p = Pending(key)) return p->has_value();
        StatementUse use(has);
        use.BindKey(key);
        int rc = use.Step();
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw PrefsError("could not read preference \"" + key + "\": " + Message());
    }

    std::vector<std::string> AllKeys() {
        std::set<std::string> out;
        if (!clearAll) {
            StatementUse use(keys);
            int rc;
            while ((rc = use.Step()) == SQLITE_ROW) {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(keys, 0));
                int size = sqlite3_column_bytes(keys, 0);
                out.emplace(text ? text : "", size_t(size));
            }
            if (rc != SQLITE_DONE) throw PrefsError("could not list preferences: " + Message());
        }
        for (const auto& [key, value] : pending) {
            if (value)
                out.insert(key);
            else
                out.erase(key);
        }
        return {out.begin(), out.end()};
    }

    // ---- writes ----

    void Write(const std::string& key, std::optional<PrefsValue> value) {
        pending[key] = std::move(value);
        if (batchDepth == 0) Commit();
    }

    void WriteAll() {
        pending.clear();
        clearAll = true;
        if (batchDepth == 0) Commit();
    }

    int Apply(const std::string& key, const std::optional<PrefsValue>& value) {
        if (!value) {
            StatementUse use(del);
            use.BindKey(key);
            return use.Step();
        }
        StatementUse use(set);
        use.BindKey(key);
        if (const auto* i = std::get_if<int32_t>(&*value)) {
            sqlite3_bind_int(set, 2, int(ValueType::Int));
            sqlite3_bind_int(set, 3, *i);
        } else if (const auto* f = std::get_if<float>(&*value)) {
            sqlite3_bind_int(set, 2, int(ValueType::Float));
            sqlite3_bind_double(set, 3, double(*f));
        } else {
            const auto& s = std::get<std::string>(*value);
            sqlite3_bind_int(set, 2, int(ValueType::String));
            sqlite3_bind_text(set, 3, s.data(), int(s.size()), SQLITE_TRANSIENT);
        }
        return use.Step();
    }

    // Saves everything pending in one transaction. On failure nothing of it is
    // saved, it all stays pending, and `failure` says why.
    void Commit() {
        if (pending.empty() && !clearAll) return;
        auto ok = [](int rc) { return rc == SQLITE_OK || rc == SQLITE_DONE; };
        int rc = StatementUse(begin).Step();
        if (ok(rc) && clearAll) rc = StatementUse(delAll).Step();
        for (auto it = pending.begin(); ok(rc) && it != pending.end(); ++it)
            rc = Apply(it->first, it->second);
        if (ok(rc)) rc = StatementUse(commit).Step();
        if (!ok(rc)) {
            PrefsWriteFailure f;
            f.problem = ProblemOf(rc, sqlite3_system_errno(db));
            f.detail = path.string() + ": " + Message();
            failure = std::move(f);
            if (!sqlite3_get_autocommit(db)) StatementUse(rollback).Step();
            return;
        }
        pending.clear();
        clearAll = false;
        failure.reset();
    }
};

SqlitePrefsStore::SqlitePrefsStore(const fs::path& dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        throw PrefsError("cannot create the data directory " + dataDir.string() + " (" +
                         ec.message() +
                         "): create it, or start the game with --data-dir and a writable "
                         "directory");
    }
    // Absolute, so that log lines and errors say plainly where the files are.
    fs::path dir = fs::absolute(dataDir, ec);
    if (ec) dir = dataDir;
    CheckWritable(dir);
    impl_ = std::make_unique<Impl>(dir, dir / kFileName);
    impl_->OpenOrSalvage();
}

SqlitePrefsStore::~SqlitePrefsStore() = default;

const fs::path& SqlitePrefsStore::path() const {
    return impl_->path;
}

void SqlitePrefsStore::SetInt(const std::string& key, int32_t value) {
    impl_->Write(key, PrefsValue(value));
}

void SqlitePrefsStore::SetFloat(const std::string& key, float value) {
    impl_->Write(key, PrefsValue(value));
}

void SqlitePrefsStore::SetString(const std::string& key, const std::string& value) {
    impl_->Write(key, PrefsValue(value));
}

namespace {

template <typename T>
std::optional<T> As(std::optional<PrefsValue> v) {
    if (!v) return std::nullopt;
    if (T* t = std::get_if<T>(&*v)) return std::move(*t);
    return std::nullopt;
}

}  // namespace

std::optional<int32_t> SqlitePrefsStore::GetInt(const std::string& key) const {
    return As<int32_t>(impl_->Read(key));
}

std::optional<float> SqlitePrefsStore::GetFloat(const std::string& key) const {
    return As<float>(impl_->Read(key));
}

std::optional<std::string> SqlitePrefsStore::GetString(const std::string& key) const {
    return As<std::string>(impl_->Read(key));
}

bool SqlitePrefsStore::HasKey(const std::string& key) const {
    return impl_->Has(key);
}

void SqlitePrefsStore::DeleteKey(const std::string& key) {
    impl_->Write(key, std::nullopt);
}

void SqlitePrefsStore::DeleteAll() {
    impl_->WriteAll();
}

std::vector<std::string> SqlitePrefsStore::Keys() const {
    return impl_->AllKeys();
}

void SqlitePrefsStore::BeginBatch() {
    ++impl_->batchDepth;
}

void SqlitePrefsStore::CommitBatch() {
    if (impl_->batchDepth > 0 && --impl_->batchDepth > 0) return;
    impl_->Commit();
}

std::optional<PrefsWriteFailure> SqlitePrefsStore::writeFailure() const {
    return impl_->failure;
}

}  // namespace sk
