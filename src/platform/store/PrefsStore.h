// The persistent key-value preferences store: 32-bit integers, floats and strings
// under string keys. Each key holds one value of one type; a read of another type
// finds nothing. MemoryPrefsStore keeps everything in memory, for tests.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace sk {

// A write or read that the backing storage could not carry out.
class PrefsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
    using Value = std::variant<int32_t, float, std::string>;
    template <typename T>
    std::optional<T> Get(const std::string& key) const;

    std::map<std::string, Value> values_;
};

}  // namespace sk
