// Draws draw lists with OpenGL ES 3.0 into the framebuffer bound in the current
// context: the world depth-buffered and lit per pixel, each mesh uploaded once and
// drawn instanced; the UI as batched textured triangles, text printed once through
// the font library and kept as a texture while it is drawn. The window and the
// offscreen picture both draw through it. Must be made, used and destroyed with
// its context current.
#pragma once

#include <memory>

#include "platform/draw/DrawList.h"

namespace sk {

class FontLibrary;

// Where directional and ambient light is worked out: at every pixel, or at the
// vertices (which a software rasteriser draws several times as fast).
enum class LightQuality { PerPixel, PerVertex };

class GlesRenderer : public RenderBackend {
public:
    // Throws std::runtime_error when a shader does not build.
    explicit GlesRenderer(FontLibrary& fonts, LightQuality light = LightQuality::PerPixel);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Draws into a viewport of the list's size at the origin.
    void Draw(const DrawList& list) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether the current context draws with a software rasteriser (Mesa's llvmpipe or
// softpipe, or another CPU renderer) rather than a GPU.
bool IsSoftwareRasteriser();

}  // namespace sk
