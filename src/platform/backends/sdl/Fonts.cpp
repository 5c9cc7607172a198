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
    char* argv[] = {program.data(), format.data(), fileField.data(), pat.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[512];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
        int status = 0;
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
    bold_ = MatchFontFile("sans:bold");
    if (bold_.empty() && IsFile(kDejaVuBold)) bold_ = kDejaVuBold;
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
}

TTF_Font* FontLibrary::Get(int pixels, bool bold) {
    pixels = std::clamp(pixels, 4, 400);
    auto key = std::make_pair(pixels, bold);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    bool ownBold = bold && !bold_.empty();
    const std::filesystem::path& file = ownBold ? bold_ : regular_;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
    if (font && bold && !ownBold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    open_[key] = font;
    return font;
}

TextCache::~TextCache() {
    for (auto& [key, e] : entries_)
        if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
}

namespace {

int PrintSize(int pixels) {
    if (pixels <= 24) return pixels;
    if (pixels <= 100) return (pixels + 2) / 4 * 4;
    return (pixels + 4) / 8 * 8;
}

}  // namespace

TextTexture TextCache::Get(const std::string& text, int pixels, bool bold, int wrapWidth,
                           int align) {
    if (text.empty() || pixels < 1) return {};
    int size = PrintSize(std::clamp(pixels, 4, 400));
    float scale = float(pixels) / float(size);
    TTF_Font* font = fonts_.Get(size, bold);
    if (!font) return {};
    wrapWidth = int(float(wrapWidth) / scale);
    // Only text that does not fit is wrapped, so the wrap width of text that fits
    // does not matter for the cache.
    int w = 0, h = 0;
    bool multiline = text.find('\n') != std::string::npos;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && w <= wrapWidth && !multiline)
        wrapWidth = 0;
    if (wrapWidth < 0) wrapWidth = 0;
    Key key{text, size, bold, wrapWidth, multiline || wrapWidth > 0 ? align : 0};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* surface = nullptr;
        if (wrapWidth > 0 || multiline) {
            TTF_SetFontWrappedAlign(font, align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                          : align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                      : TTF_WRAPPED_ALIGN_CENTER);
            surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(wrapWidth));
        } else {
            surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
        }
        Entry e;
        if (surface) {
            e.tex.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            e.tex.width = float(surface->w);
            e.tex.height = float(surface->h);
            SDL_FreeSurface(surface);
            if (e.tex.texture) {
                SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.tex.texture, SDL_ScaleModeLinear);
            }
        }
        it = entries_.emplace(key, e).first;
    }
    it->second.lastUsed = frame_;
    TextTexture out = it->second.tex;
    out.width *= scale;
    out.height *= scale;
    return out;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > 60) {
            if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sk
