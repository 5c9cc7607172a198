// Reading what is left of a damaged preferences store: every row of the prefs table
// that can still be read, scanning forward from the first key until the first error
// and then backward from the last key until the next one, since a plain scan stops
// at the first bad page. Used by the SQLite store before it starts a fresh file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/PrefsStore.h"

namespace sk {

struct SalvagedRow {
    std::string key;
    PrefsValue value;
};

// The readable rows of the database at `file` (with its log file, when `file`-wal
// lies beside it), sorted by key, each at most once. Rows whose type or value make
// no sense are left out. The file may be changed by the reading (a log file is
// recovered into it), so pass a copy. Never throws for damage: what cannot be read
// is simply not returned.
std::vector<SalvagedRow> ReadSalvageableRows(const std::filesystem::path& file);

}  // namespace sk
