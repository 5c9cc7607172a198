/*
 * Finds a regular and a bold font file on the system and opens them at the sizes asked for. The
 * constructor asks fontconfig through MatchFontFile and falls back to fixed DejaVu paths; Get then
 * opens each size and weight on first use and keeps it in open_. The library owns those fonts, so
 * a pointer from Get is good only while the library lives.
 */
#include "platform/backends/sdl/Fonts.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <vector>

extern char** environ;

namespace sk {

namespace {

constexpr const char* kDejaVuRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

}  // namespace

// Runs fc-match and reads the file name it prints. Every failure, from the pipe to a name that is
// no regular file, gives an empty path.
std::filesystem::path MatchFontFile(const std::string& pattern) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "fc-match", format = "-f", fileField = "%{file}";
    std::string pat = pattern;
    // The arguments go to the program directly, with no shell between, so the pattern needs no
    // quoting.
    char* argv[] = {program.data(), format.data(), fileField.data(), pat.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before reading, or read would never see the end of the
    // output.
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[512];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
        int status = 0;
        // Waiting comes after reading, so a child with much to print cannot block on a full pipe;
        // it also reaps the child.
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    close(fds[0]);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    std::filesystem::path p = out;
    return IsFile(p) ? p : std::filesystem::path{};
}

FontLibrary::FontLibrary() {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start the font renderer: ") + TTF_GetError());
    regular_ = MatchFontFile("sans");
    if (regular_.empty() && IsFile(kDejaVuRegular)) regular_ = kDejaVuRegular;
    if (regular_.empty())
        throw std::runtime_error(
            "no font found: fontconfig (fc-match sans) named none and " +
            std::string(kDejaVuRegular) +
            " is missing; install fontconfig and a TrueType font (fonts-dejavu-core)");
    // Bold may stay empty, unlike regular; Get then thickens the regular font.
    bold_ = MatchFontFile("sans:bold");
    if (bold_.empty() && IsFile(kDejaVuBold)) bold_ = kDejaVuBold;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
}

TTF_Font* FontLibrary::Get(int pixels, bool bold) {
    // Clamping before the lookup lets sizes 2 and 4 share one entry.
    pixels = std::clamp(pixels, 4, 400);
    auto key = std::make_pair(pixels, bold);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    bool ownBold = bold && !bold_.empty();
    const std::filesystem::path& file = ownBold ? bold_ : regular_;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
    if (font && bold && !ownBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // A failed open is stored as null too, so it is not tried again, and callers can get null.
    open_[key] = font;
    return font;
}

}  // namespace sk
