// The preferences store on disk: one SQLite database, prefs.sqlite3, in the data
// directory, in write-ahead-log mode. It keeps whole frames or nothing: a batch's
// writes (the engine makes one of each frame) are committed together at its end, and
// a write outside a batch before it returns, so a killed process leaves the state
// after the last commit. A commit that fails (disk full, read-only file, another
// program holding the file) keeps its writes in memory and tries again with the
// next one. One process at a time may use a data directory.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "platform/store/PrefsStore.h"

namespace sk {

// Another store, in this process or another, already holds the data directory.
class PrefsLockedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqlitePrefsStore : public PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";
    static constexpr const char* kLockFileName = "prefs.lock";

    // Opens or creates the store in dataDir, creating the directory if needed.
    // A store file that fails its check (damaged, another table layout, a log
    // file of another store beside it) is moved aside under a dated name, never
    // overwritten, and every row still readable in it is copied into a fresh
    // store, with one warning. Throws PrefsLockedError when the directory is in
    // use and PrefsError when the store cannot be opened at all (a read-only data
    // directory among them).
    explicit SqlitePrefsStore(const std::filesystem::path& dataDir);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    const std::filesystem::path& path() const;

    void SetInt(const std::string& key, int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    std::optional<int32_t> GetInt(const std::string& key) const override;
    std::optional<float> GetFloat(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> Keys() const override;
    void BeginBatch() override;
    void CommitBatch() override;
    std::optional<PrefsWriteFailure> writeFailure() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sk
