// Tests of saved progress: everything a preferences store holds, as one value to
// compare, and a readable listing of it for failure messages.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <variant>

#include "platform/store/PrefsStore.h"

namespace sk::test {

using StoreRows = std::map<std::string, PrefsValue>;

inline StoreRows ReadAll(const PrefsStore& s) {
    StoreRows rows;
    for (const auto& key : s.Keys()) {
        if (auto i = s.GetInt(key))
            rows.emplace(key, *i);
        else if (auto f = s.GetFloat(key))
            rows.emplace(key, *f);
        else if (auto t = s.GetString(key))
            rows.emplace(key, *t);
    }
    return rows;
}

// "\n    key = value" for each row.
inline std::string Describe(const StoreRows& rows) {
    std::ostringstream out;
    for (const auto& [key, value] : rows) {
        out << "\n    " << key << " = ";
        std::visit([&](const auto& v) { out << v; }, value);
    }
    return out.str();
}

}  // namespace sk::test
