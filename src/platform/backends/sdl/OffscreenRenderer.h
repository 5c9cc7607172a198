// Draws the current engine's picture into memory with the OpenGL ES renderer on an
// EGL context of Mesa's surfaceless platform (software rasterised where there is no
// GPU): no window and no display needed. Screenshots and the drawing tests use it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/draw/DrawList.h"

namespace sk {

class DesktopAdPresenter;

struct Pixel {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Pixel&) const = default;
};

// A copy of a drawn picture.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> rows;  // top row first

    // Screen pixels: origin at the bottom-left, y up. Black outside the picture.
    Pixel At(int x, int y) const;
    int DistinctColours() const;

    struct Difference {
        int changed = 0;
        int total = 0;
    };
    // The pixels of a screen rect that differ between two pictures.
    static Difference Compare(const Picture& a, const Picture& b, const Rect& area);
};

// Throws std::runtime_error when the file cannot be read as an image.
Picture ReadPng(const std::filesystem::path& file);

class OffscreenRenderer {
public:
    // Throws std::runtime_error when no EGL context or framebuffer can be made or no
    // font is found.
    OffscreenRenderer(int width, int height);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    int width() const;
    int height() const;
    // Sets the current engine's screen to this size and draws its scene and UI (and
    // the advertisement `ads` shows, if any).
    void Render(const DesktopAdPresenter* ads = nullptr);
    Picture Snapshot() const;
    // The draw list of the last Render.
    const DrawList& lastList() const;
    // Throws std::runtime_error when the file cannot be written.
    void SavePng(const std::filesystem::path& file) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sk
