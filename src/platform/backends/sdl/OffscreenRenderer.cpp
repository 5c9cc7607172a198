/*
 * Draws frames without a window and turns them into pictures that can be compared or saved. The
 * constructor makes an EGL context and two framebuffers: a multisampled one to draw into and a
 * plain one to read from. Render builds the draw list, draws it and resolves the result into the
 * second framebuffer; Snapshot copies that back to memory and SavePng writes such a copy to a
 * file. Render therefore has to come before either of them. Picture stores its top row first, yet
 * At and Compare count y from the bottom.
 */
#include "platform/backends/sdl/OffscreenRenderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "platform/input/Screen.h"
#include "platform/backends/sdl/DesktopAdPresenter.h"
#include "platform/backends/sdl/Fonts.h"
#include "platform/backends/sdl/GlesRenderer.h"

namespace sk {

namespace {

constexpr const char* kEglHint =
    " (offscreen drawing needs EGL with Mesa's surfaceless platform: install libegl-mesa0 and "
    "libgl1-mesa-dri)";

// One display for the process, initialised on first use and kept: contexts of
// several pictures share it, and terminating it would end them all.
EGLDisplay SurfacelessDisplay() {
    // The static is set once, failures included: if the display cannot be opened the first time,
    // later calls get EGL_NO_DISPLAY without another attempt.
    static EGLDisplay display = [] {
        auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
            eglGetProcAddress("eglGetPlatformDisplayEXT"));
        // The function belongs to an EGL extension, so it is looked up at run time and may be
        // absent.
        if (!getPlatformDisplay) return EGL_NO_DISPLAY;
        EGLDisplay d =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr)) return EGL_NO_DISPLAY;
        return d;
    }();
    return display;
}

// Call it straight after the call that failed: eglGetError reports the latest EGL call on this
// thread and resets the error. EGL_NOT_INITIALIZED, for example, appears as 0x3001.
std::string EglError(const char* what) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", unsigned(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")" + kEglHint;
}

}  // namespace

// Owns the context and what lives in it. The constructor of OffscreenRenderer may throw halfway;
// impl_ is already complete then, so ~Impl still runs and has to cope with members that are not
// yet set.
struct OffscreenRenderer::Impl {
    int width = 1, height = 1;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint drawFbo = 0, resolveFbo = 0;
    GLuint renderbuffers[3] = {};  // multisampled colour and depth, resolved colour
    // Declared before the renderer, which is constructed with a reference to it, so that it is
    // destroyed after the renderer.
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<GlesRenderer> renderer;
    DrawList list;

    // No surface is bound, because drawing goes to framebuffer objects. Render and Snapshot call
    // this first, since another OffscreenRenderer on the same thread may have made its own context
    // current.
    void MakeCurrent() const {
        if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
            throw std::runtime_error(EglError("cannot use the offscreen context"));
    }

    ~Impl() {
        if (context == EGL_NO_CONTEXT) return;
        if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            // Released here, while the context is current; the member's own destructor would run
            // after the context has been destroyed.
            renderer.reset();
            // GL ignores the name 0 when deleting, so objects that were not made yet do no harm.
            glDeleteFramebuffers(1, &drawFbo);
            glDeleteFramebuffers(1, &resolveFbo);
            glDeleteRenderbuffers(3, renderbuffers);
        }
        // A context that is still current is not destroyed until it is let go, so it is released
        // first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
    }
};

OffscreenRenderer::OffscreenRenderer(int width, int height) : impl_(std::make_unique<Impl>()) {
    // Checked before the first EGL call; on a throw ~Impl finds no context and returns at once.
    if (width < 1 || height < 1 || width > 16384 || height > 16384)
        throw std::runtime_error("an offscreen picture needs a size from 1x1 to 16384x16384");
    Impl& m = *impl_;
    m.width = width;
    m.height = height;
    m.display = SurfacelessDisplay();
    if (m.display == EGL_NO_DISPLAY)
        throw std::runtime_error(EglError("cannot open an EGL display"));
    // eglCreateContext makes a context for the API bound on this thread, so this has to come
    // first.
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        throw std::runtime_error(EglError("cannot select OpenGL ES"));
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                 EGL_NONE};
    // No config is needed as the context is not used with a surface. The EGL_NO_CONTEXT argument
    // means that it shares no objects with other contexts.
    m.context = eglCreateContext(m.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (m.context == EGL_NO_CONTEXT)
        throw std::runtime_error(EglError("cannot make an OpenGL ES 3.0 context"));
    m.MakeCurrent();

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Up to 4 samples, fewer if the driver offers fewer. Colour and depth below use the same
    // count, without which the framebuffer would be incomplete.
    GLsizei samples = std::clamp(maxSamples, 0, 4);
    glGenRenderbuffers(3, m.renderbuffers);
    glBindRenderbuffer(GL_RENDERBUFFER, m.renderbuffers[0]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m.renderbuffers[1]);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m.renderbuffers[2]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &m.drawFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.drawFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              m.renderbuffers[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              m.renderbuffers[1]);
    // The check applies to the framebuffer bound at the moment, so it is made once per
    // framebuffer, before the next is bound.
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glGenFramebuffers(1, &m.resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              m.renderbuffers[2]);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete)
        throw std::runtime_error("cannot make an offscreen framebuffer of " +
                                 std::to_string(width) + "x" + std::to_string(height));
    m.fonts = std::make_unique<FontLibrary>();
    m.renderer = std::make_unique<GlesRenderer>(*m.fonts);
}

OffscreenRenderer::~OffscreenRenderer() = default;

int OffscreenRenderer::width() const {
    return impl_->width;
}
int OffscreenRenderer::height() const {
    return impl_->height;
}

// The reference points at the list inside this object, which the next Render fills anew.
const DrawList& OffscreenRenderer::lastList() const {
    return impl_->list;
}

void OffscreenRenderer::Render(const DesktopAdPresenter* ads) {
    Impl& m = *impl_;
    // The engine's screen takes this size before the frame is built, so both work with the same
    // dimensions.
    Screen::SetSize(m.width, m.height);
    m.MakeCurrent();
    BuildFrame(m.list, m.width, m.height, ads);
    // Draw is given no target, so the framebuffer has to be bound beforehand.
    glBindFramebuffer(GL_FRAMEBUFFER, m.drawFbo);
    m.renderer->Draw(m.list);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.resolveFbo);
    // Averages the samples into the plain framebuffer, because glReadPixels cannot read a
    // multisampled one. Resolving needs equal rectangles and matching colour formats, which is why
    // both buffers are GL_RGBA8.
    glBlitFramebuffer(0, 0, m.width, m.height, 0, 0, m.width, m.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

// Leaves `source` to the caller and frees just its own converted copy. Alpha is dropped.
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
            // Rows are pitch bytes apart, which may be more than 4 * w. ARGB8888 is a packed
            // 32-bit value, so the shifts hold for either byte order: 0xFF102030 gives r 0x10, g
            // 0x20, b 0x30.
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
    // Turns y round: in a picture 10 high, y = 0 is row 9.
    return rows[size_t(height - 1 - y) * size_t(width) + size_t(x)];
}

int Picture::DistinctColours() const {
    std::unordered_set<uint32_t> seen;
    // Packs the three bytes into one number, so equal colours collapse to one entry.
    for (Pixel p : rows) seen.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
    return int(seen.size());
}

Picture::Difference Picture::Compare(const Picture& a, const Picture& b, const Rect& area) {
    Difference d;
    // Rounds outwards, so partly covered pixels count: x from 1.2 to 3.5 takes columns 1, 2 and 3.
    // The area is cut to what both pictures cover; if nothing is left, total stays 0.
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
    // The loaded surface is freed on both paths, as CopySurface may throw.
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
    const Impl& m = *impl_;
    m.MakeCurrent();
    std::vector<uint8_t> rgba(size_t(m.width) * size_t(m.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.resolveFbo);
    // Rows of 4-byte pixels are a multiple of 4 long, so this alignment adds no padding and the
    // buffer size above is exact.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m.width, m.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    Picture p;
    p.width = m.width;
    p.height = m.height;
    p.rows.resize(size_t(m.width) * size_t(m.height));
    // GL reads the bottom row first; the picture keeps the top row first.
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const uint8_t* q = &rgba[(size_t(y) * size_t(m.width) + size_t(x)) * 4];
            p.rows[size_t(m.height - 1 - y) * size_t(m.width) + size_t(x)] = {q[0], q[1], q[2]};
        }
    return p;
}

void OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
    Picture p = Snapshot();
    static_assert(sizeof(Pixel) == 3, "pixels are packed RGB");
    // The surface borrows the memory of p.rows instead of copying it, so p must outlive it. The
    // pitch of width * 3 holds because Pixel has no padding.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.rows.data(), p.width, p.height, 24,
                                                        p.width * 3, SDL_PIXELFORMAT_RGB24);
    if (!s) throw std::runtime_error("cannot write " + file.string() + ": " + SDL_GetError());
    // The result is kept so that the surface is freed before a possible throw.
    int rc = IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error("cannot write " + file.string() + ": " + IMG_GetError());
}

}  // namespace sk
