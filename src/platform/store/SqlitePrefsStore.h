// The preferences store on disk: one SQLite database, prefs.sqlite3, in the data
// directory. Every write is committed before it returns, so killing the process
// loses nothing that was written. One process at a time may use a data directory.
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
    // A store file that is not a readable database is moved aside (with an
    // error logged) and a fresh one is started; the old file is never
    // overwritten. Throws PrefsLockedError when the directory is in use and
    // PrefsError when the store cannot be opened at all.
    explicit SqlitePrefsStore(const std::filesystem::path& dataDir);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    const std::filesystem::path& path() const;

    // Every write throws PrefsError when it could not be committed.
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sk
