// The persistent key-value preferences store: 32-bit integers, floats and strings
// under string keys. Each key holds one value of one type; a read of another type
// finds nothing. Writes are seen by reads at once and saved whole frames at a time
// (see BeginBatch). MemoryPrefsStore keeps everything in memory, for tests.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace sk {

// A read, or the opening of a store, that the backing storage could not carry out.
class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What one key holds.
using PrefsValue = std::variant<int32_t, float, std::string>;

// Why writes could not be saved, in the terms the player is told.
enum class PrefsWriteProblem { DiskFull, ReadOnly, Locked, Other };

struct PrefsWriteFailure {
    PrefsWriteProblem problem = PrefsWriteProblem::Other;
    std::string detail;  // the storage's own words, with the file

    // "the disk is full", "the save file is read-only", ...
    std::string Reason() const;
};

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    // Setting a key replaces whatever it held, whatever the type.
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;

    // Missing keys and keys holding another type give nullopt.
    virtual std::optional<int32_t> GetInt(const std::string& key) const = 0;
    virtual std::optional<float> GetFloat(const std::string& key) const = 0;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Every key, sorted by byte value.
    virtual std::vector<std::string> Keys() const = 0;

    // From BeginBatch to the matching CommitBatch, writes are held back and saved
    // together, in one transaction, by the outermost CommitBatch: a process killed
    // before it keeps none of them, after it all. Batches nest. Outside a batch
    // every write is saved at once.
    virtual void BeginBatch() {}
    virtual void CommitBatch() {}
    // Why the latest save failed, or nullopt when everything written is saved. A
    // write never throws: what could not be saved stays in memory, where reads see
    // it, and is saved with the next commit.
    virtual std::optional<PrefsWriteFailure> writeFailure() const { return std::nullopt; }
};

class MemoryPrefsStore : public PrefsStore {
public:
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
    template <typename T>
    std::optional<T> Get(const std::string& key) const;

    std::map<std::string, PrefsValue> values_;
};

}  // namespace sk
