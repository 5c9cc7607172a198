// The fonts the desktop drawer prints with, found through fontconfig or at the usual
// DejaVu path, opened once per pixel size; and the textures of printed strings,
// kept while they are drawn.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace sk {

// The font file fontconfig names for `pattern` ("sans", "sans:bold"), or empty.
// fc-match is started directly, without a shell.
std::filesystem::path MatchFontFile(const std::string& pattern);

class FontLibrary {
public:
    // Finds the regular and bold files. Throws std::runtime_error, saying what to
    // install, when there is no font at all.
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font at `pixels` (held within 4..400), or nullptr when it cannot be opened.
    TTF_Font* Get(int pixels, bool bold);
    const std::filesystem::path& regularFile() const { return regular_; }

private:
    std::filesystem::path regular_;
    std::filesystem::path bold_;  // empty: the regular file, emboldened
    std::map<std::pair<int, bool>, TTF_Font*> open_;
};

// A printed string: white text on a transparent texture, tinted when drawn, and the
// size to draw it at in pixels.
struct TextTexture {
    SDL_Texture* texture = nullptr;
    float width = 0;
    float height = 0;
};

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `text` at `pixels`, broken into lines no wider than `wrapWidth` when it does not
    // fit on one (0: only at line breaks); lines are aligned left, centred or right
    // (align -1, 0, 1). An empty texture for empty text or on failure. Large sizes are
    // printed at a nearby size and drawn scaled, so that text growing in a tween does
    // not print anew every frame.
    TextTexture Get(const std::string& text, int pixels, bool bold, int wrapWidth, int align);
    // Frees what was not drawn for a while.
    void EndFrame();

private:
    struct Entry {
        TextTexture tex;
        uint64_t lastUsed = 0;
    };
    using Key = std::tuple<std::string, int, bool, int, int>;
    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::map<Key, Entry> entries_;
    uint64_t frame_ = 0;
};

}  // namespace sk
