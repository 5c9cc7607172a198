// The fonts the desktop renderer prints with, found through fontconfig or at the
// usual DejaVu path, opened once per pixel size.
#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>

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

}  // namespace sk
