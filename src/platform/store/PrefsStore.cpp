/*
 * Words a failed save for the player and keeps the in-memory store in one map of variants. Setters
 * replace a key's value and type together. The typed getters share one template that checks the
 * type held.
 */
#include "platform/store/PrefsStore.h"

namespace sk {

std::string PrefsWriteFailure::Reason() const {
    switch (problem) {
        case PrefsWriteProblem::DiskFull:
            return "the disk is full";
        case PrefsWriteProblem::ReadOnly:
            return "the save file is read-only";
        case PrefsWriteProblem::Locked:
            return "another program is using the save file";
        case PrefsWriteProblem::Other:
            // Leaves the switch for the general wording, which also serves a value outside the
            // enum.
            break;
    }
    return "the save file cannot be written";
}

void MemoryPrefsStore::SetInt(const std::string& key, int32_t value) {
    values_[key] = value;
}
void MemoryPrefsStore::SetFloat(const std::string& key, float value) {
    values_[key] = value;
}
void MemoryPrefsStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

template <typename T>
std::optional<T> MemoryPrefsStore::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    // get_if gives null for another type: after SetInt("a", 1), GetFloat("a") finds nothing, not
    // 1.0.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<int32_t> MemoryPrefsStore::GetInt(const std::string& key) const {
    return Get<int32_t>(key);
}
std::optional<float> MemoryPrefsStore::GetFloat(const std::string& key) const {
    return Get<float>(key);
}
std::optional<std::string> MemoryPrefsStore::GetString(const std::string& key) const {
    return Get<std::string>(key);
}

bool MemoryPrefsStore::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}
void MemoryPrefsStore::DeleteKey(const std::string& key) {
    values_.erase(key);
}
void MemoryPrefsStore::DeleteAll() {
    values_.clear();
}

std::vector<std::string> MemoryPrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    // The map iterates in std::string order, which compares bytes as unsigned, so no sort is
    // needed.
    for (const auto& [key, value] : values_) keys.push_back(key);
    return keys;
}

}  // namespace sk
