#include "platform/backends/sdl/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "platform/backends/sdl/Fonts.h"
#include "platform/backends/sdl/SceneDrawer.h"
#include "platform/input/Screen.h"

namespace sk {

struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<SceneDrawer> drawer;

    ~Impl() {
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenRenderer::OffscreenRenderer(int width, int height) : impl_(std::make_unique<Impl>()) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        throw std::runtime_error("an offscreen picture needs a size from 1x1 to 16384x16384");
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface)
        throw std::runtime_error(std::string("cannot make an offscreen surface: ") +
                                 SDL_GetError());
    impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
    if (!impl_->renderer)
        throw std::runtime_error(std::string("cannot start the software renderer: ") +
                                 SDL_GetError());
    impl_->fonts = std::make_unique<FontLibrary>();
    impl_->drawer = std::make_unique<SceneDrawer>(impl_->renderer, *impl_->fonts);
}

OffscreenRenderer::~OffscreenRenderer() = default;

int OffscreenRenderer::width() const {
    return impl_->surface->w;
}
int OffscreenRenderer::height() const {
    return impl_->surface->h;
}

void OffscreenRenderer::Render(const DesktopAdPresenter* ads) {
    Screen::SetSize(width(), height());
    impl_->drawer->Draw(ads);
    SDL_RenderPresent(impl_->renderer);
}

namespace {

Picture CopySurface(SDL_Surface* source) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!s) throw std::runtime_error(std::string("cannot read the picture: ") + SDL_GetError());
    Picture p;
    p.width = s->w;
    p.height = s->h;
    p.rows.resize(size_t(s->w) * size_t(s->h));
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            uint32_t v;
            std::memcpy(&v, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
            p.rows[size_t(y) * size_t(s->w) + size_t(x)] = {uint8_t(v >> 16), uint8_t(v >> 8),
                                                            uint8_t(v)};
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}

}  // namespace

Pixel Picture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    return rows[size_t(height - 1 - y) * size_t(width) + size_t(x)];
}

int Picture::DistinctColours() const {
    std::unordered_set<uint32_t> seen;
    for (Pixel p : rows) seen.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
    return int(seen.size());
}

Picture::Difference Picture::Compare(const Picture& a, const Picture& b, const Rect& area) {
    Difference d;
    int x0 = std::max(0, int(std::floor(area.x))), y0 = std::max(0, int(std::floor(area.y)));
    int x1 = std::min({a.width, b.width, int(std::ceil(area.xMax()))});
    int y1 = std::min({a.height, b.height, int(std::ceil(area.yMax()))});
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            ++d.total;
            if (!(a.At(x, y) == b.At(x, y))) ++d.changed;
        }
    return d;
}

Picture ReadPng(const std::filesystem::path& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) throw std::runtime_error("cannot read " + file.string() + ": " + IMG_GetError());
    try {
        Picture p = CopySurface(s);
        SDL_FreeSurface(s);
        return p;
    } catch (...) {
        SDL_FreeSurface(s);
        throw;
    }
}

Picture OffscreenRenderer::Snapshot() const {
    return CopySurface(impl_->surface);
}

void OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
    if (IMG_SavePNG(impl_->surface, file.c_str()) != 0)
        throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

}  // namespace sk
