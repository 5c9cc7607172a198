#include "platform/store/PrefsSalvage.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace sk {

namespace {

// The type codes stored next to each value (as SqlitePrefsStore writes them).
constexpr int kIntType = 1;
constexpr int kFloatType = 2;
constexpr int kStringType = 3;

// The value of one row, when its columns make sense together.
std::optional<PrefsValue> RowValue(sqlite3_stmt* stmt) {
    if (sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return std::nullopt;
    int64_t type = sqlite3_column_int64(stmt, 1);
    int valueType = sqlite3_column_type(stmt, 2);
    if (type == kIntType) {
        if (valueType != SQLITE_INTEGER) return std::nullopt;
        int64_t v = sqlite3_column_int64(stmt, 2);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return PrefsValue(int32_t(v));
    }
    if (type == kFloatType) {
        // SQLite keeps a NaN as NULL.
        if (valueType == SQLITE_NULL) return PrefsValue(std::numeric_limits<float>::quiet_NaN());
        if (valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) return std::nullopt;
        return PrefsValue(float(sqlite3_column_double(stmt, 2)));
    }
    if (type == kStringType) {
        if (valueType != SQLITE_TEXT) return std::nullopt;
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        int size = sqlite3_column_bytes(stmt, 2);
        return PrefsValue(text ? std::string(text, size_t(size)) : std::string());
    }
    return std::nullopt;
}

// Steps `sql` until the first error or the end, adding every sound row.
void Scan(sqlite3* db, const char* sql, std::map<std::string, PrefsValue>& rows) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        int size = sqlite3_column_bytes(stmt, 0);
        if (!key) continue;
        if (auto value = RowValue(stmt)) rows.emplace(std::string(key, size_t(size)), *value);
    }
    sqlite3_finalize(stmt);
}

}  // namespace

std::vector<SalvagedRow> ReadSalvageableRows(const std::filesystem::path& file) {
    std::map<std::string, PrefsValue> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // As the shell's dump does: trust the file's length over its header, so
        // that a file cut short still opens. Damage met on the way (a page missing,
        // zeroed or looping) ends a scan like any other error.
        sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
        Scan(db, "SELECT key, type, value FROM prefs ORDER BY key", rows);
        Scan(db, "SELECT key, type, value FROM prefs ORDER BY key DESC", rows);
    }
    sqlite3_close(db);
    std::vector<SalvagedRow> out;
    out.reserve(rows.size());
    for (auto& [key, value] : rows) out.push_back({key, std::move(value)});
    return out;
}

}  // namespace sk
