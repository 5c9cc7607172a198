#include "platform/app/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace sk {

namespace {

// A variable counts only when set to an absolute path, as the base-directory
// convention asks: a relative one would move with the working directory.
std::filesystem::path AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path p(value);
    return p.is_absolute() ? p : std::filesystem::path();
}

std::filesystem::path HomeDir() {
    if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? size_t(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result &&
        result->pw_dir && *result->pw_dir) {
        return result->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path DefaultDataDir() {
    if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "stallkeeper";
    auto home = HomeDir();
    if (home.empty()) {
        throw std::runtime_error(
            "cannot find a data directory: set XDG_DATA_HOME or HOME, or pass --data-dir");
    }
    return home / ".local" / "share" / "stallkeeper";
}

}  // namespace sk
