/*
 * Runs the game either in an SDL window or offscreen for a fixed number of frames that end in a
 * PNG. The arguments become DesktopOptions, and RunDesktop picks the mode by whether a screenshot
 * file is named. Both modes build a Session, call Open and then Launch, and step its AppHost frame
 * by frame. Pointer input passes through PointerRouter, which offers it to the advertisement
 * overlay before the game. The window mode measures real time between frames, while the screenshot
 * mode uses a fixed step.
 */
#include "platform/backends/sdl/DesktopApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "platform/app/AppHost.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DataDir.h"
#include "platform/audio/AudioModule.h"
#include "platform/backends/sdl/DesktopAdPresenter.h"
#include "platform/backends/sdl/Fonts.h"
#include "platform/backends/sdl/GlesRenderer.h"
#include "platform/backends/sdl/OffscreenRenderer.h"
#include "platform/backends/sdl/SdlAudio.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/services/Ads.h"
#include "platform/services/Browser.h"
#include "platform/services/Network.h"
#include "platform/ui/UIEventSystem.h"

namespace sk {

namespace {

const char* kUsage =
    "usage: stallkeeper [--data-dir DIR] [--seed N] [--windowed WxH] [--scene NAME]\n"
    "                   [--screenshot FILE --frames N [--tap X,Y@FRAME]... [--activate PATH]...]\n"
    "  --screenshot renders N frames of 1/60 s offscreen (no window, no display needed)\n"
    "  and writes the last one as a PNG. Taps are in pixels from the bottom-left corner.\n";

constexpr float kFixedStep = 1.0f / 60;
constexpr float kMaxFrameTime = 0.1f;
constexpr double kSoftwareFrameRate = 30;

// The temporary data directory of a screenshot run, removed at the end.
struct TempDir {
    std::filesystem::path path;
    ~TempDir() {
        // An empty path means that no directory was made, so one given with --data-dir is never
        // removed. The error_code overload keeps a failed removal from throwing out of the
        // destructor.
        if (path.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Pointer states go to an advertisement on show, or else to the game.
class PointerRouter {
public:
    explicit PointerRouter(DesktopAdPresenter& ads) : ads_(ads) {}
    void Feed(bool pressed, Vector2 position) {
        Engine* e = Engine::TryCurrent();
        // Without an engine there is nobody to take the state, so it is dropped.
        if (!e) return;
        // The tap that ends an advertisement is also reported as taken, so its release does not
        // reach the game underneath.
        if (ads_.HandlePointer(pressed, position, Screen::width(), Screen::height())) {
            // The game never keeps a press whose release went to the overlay.
            if (gamePressed_) e->Module<InputModule>().SetPointer(false, position);
            gamePressed_ = false;
            return;
        }
        // The press is remembered so that, if an advertisement opens while it is held, the branch
        // above can release it in the game once.
        e->Module<InputModule>().SetPointer(pressed, position);
        gamePressed_ = pressed;
    }
    void Reset() { gamePressed_ = false; }

private:
    DesktopAdPresenter& ads_;
    bool gamePressed_ = false;
};

// What both modes share. Members are destroyed in reverse order, so the host goes first, while the
// temporary directory, the router, the presenter and the audio device that its hooks use still
// exist. Keep host last. The options are held by reference and must outlive the session.
struct Session {
    const DesktopOptions& options;
    bool windowed;
    // May be null; the game then runs without the SDL audio backend.
    std::unique_ptr<SdlAudioDevice> audio;
    DesktopAdPresenter ads;
    PointerRouter pointer{ads};
    TempDir temp;
    std::unique_ptr<AppHost> host;

    Session(const DesktopOptions& o, bool w) : options(o), windowed(w) {}

    // Builds the host and its hooks; Launch needs it to have run. The data directory is the one
    // given, else a temporary one for a screenshot or the player's own for a window.
    void Open(int screenWidth, int screenHeight) {
        AppOptions app;
        app.dataDir = options.dataDir;
        if (app.dataDir.empty() && !windowed) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "stallkeeper-shot-XXXXXX").string();
            // mkdtemp replaces the X's in place, so pattern holds the real directory name
            // afterwards.
            if (!mkdtemp(pattern.data()))
                throw std::runtime_error("cannot make a temporary data directory");
            // Set only once the directory exists, which hands its removal to TempDir.
            temp.path = pattern;
            app.dataDir = temp.path;
        }
        if (app.dataDir.empty()) app.dataDir = DefaultDataDir();
        app.seed = options.seed;
        // A screenshot repeats: the game's clock starts at the same moment every time.
        app.headless = !windowed;
        host = std::make_unique<AppHost>(app);
        // The hook captures this, so the session must not move while the host lives.
        host->onStarted = [this, screenWidth, screenHeight](Engine& e) {
            e.Module<InputModule>();
            UIEventSystem::Ensure();
            Screen::SetSize(screenWidth, screenHeight);
            // The device stays with the session; the engine gets a backend of its own built on it.
            if (audio)
                e.Module<AudioModule>().SetBackend(std::make_unique<SdlAudioBackend>(*audio));
            HeadlessAdNetwork::Current().SetPresenter(&ads);
            // A screenshot run turns on neither, so it does not ask for the player's browser or
            // for the machine's own network readings.
            if (windowed) {
                Browser::SetLaunchSystemBrowser(true);
                Network::UseSystemReadings(true);
            }
            // A press that an earlier engine saw must not produce a release in this one.
            pointer.Reset();
        };
        // The presenter keeps a bare pointer to the advertisement, which must not be used once the
        // engine is gone.
        host->onStopping = [this](Engine&) { ads.Reset(); };
    }

    // Throws what loading throws.
    void Launch() {
        if (options.scene.empty()) {
            host->Launch();
        } else {
            // A named scene needs a started engine to load into, so the host is started without
            // its usual launch.
            Engine& e = host->Start();
            e.LoadSceneNow(options.scene);
        }
    }
};

// Prints the message and returns the exit status of a failed run, so callers can return or store
// it directly.
int Fail(const std::string& message) {
    std::cerr << "stallkeeper: " << message << '\n';
    return 1;
}

int RunScreenshot(const DesktopOptions& o) {
    // No display is needed: the picture is drawn offscreen through EGL; audio goes to
    // SDL's silent driver.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A driver already set to offscreen or dummy is kept; any other setting, such as x11, is
    // overridden.
    if (!driver || (std::string(driver) != "offscreen" && std::string(driver) != "dummy"))
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Failing here is only noted, because the picture does not come from an SDL window.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        std::cerr << "stallkeeper: note: " << SDL_GetError() << " (drawing without it)\n";

    int status = 0;
    {
        // The inner block makes the session, with its audio device, go away before SDL_Quit.
        Session s(o, false);
        s.audio = SdlAudioDevice::Open();
        try {
            OffscreenRenderer picture(o.width, o.height);
            s.Open(o.width, o.height);
            s.Launch();
            for (int frame = 0; frame < o.frames && s.host->running(); ++frame) {
                // A tap is held for exactly one frame: 360,600@30 presses before frame 30 and
                // releases before frame 31. A tap on the last frame is pressed but not released,
                // so the picture shows it held down.
                for (const auto& tap : o.taps) {
                    if (tap.frame == frame) s.pointer.Feed(true, tap.position);
                    if (tap.frame + 1 == frame) s.pointer.Feed(false, tap.position);
                }
                // Switching the objects on before the last frame, not after it, gives them one
                // frame to run before the picture is taken.
                if (frame == o.frames - 1)
                    for (const std::string& path : o.activate) {
                        GameObject* go = GameObject::Find(path);
                        if (!go) throw std::runtime_error("--activate: no object " + path);
                        go->SetActive(true);
                    }
                // The step does not depend on how long the work takes: 30 frames are always half a
                // second of game time.
                s.host->Frame(kFixedStep);
            }
            // This also catches a quit during the last frame, so no picture is written of a game
            // that has stopped.
            if (!s.host->running()) throw std::runtime_error("the game quit before the last frame");
            // Only the state after the last frame is drawn; earlier frames are stepped without a
            // picture.
            picture.Render(&s.ads);
            picture.SavePng(o.screenshot);
            // Quitting comes after the save, so the quit steps cannot change the picture.
            s.host->Quit();
        } catch (const std::exception& e) {
            status = Fail(e.what());
        }
    }
    SDL_Quit();
    return status;
}

// The default window: 720x1280, scaled down to fit the usable part of the screen.
void FitWindow(int& w, int& h) {
    SDL_Rect usable;
    // When SDL cannot tell the usable area, the size stays as it is.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The window takes at most 92% of the usable area and is never enlarged. With 1920x1040
    // usable, 720x1280 is scaled by 0.7475 to 538x957, which keeps its shape.
    float scale =
        std::min({1.0f, 0.92f * float(usable.w) / float(w), 0.92f * float(usable.h) / float(h)});
    w = std::max(1, int(std::lround(float(w) * scale)));
    h = std::max(1, int(std::lround(float(h) * scale)));
}

int RunWindow(const DesktopOptions& o) {
    // Touches come as touch events only, not also as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Fail(std::string("cannot open a window: ") + SDL_GetError());
    int w = o.width, h = o.height;
    // A size from --windowed is used as given, even when it is larger than the screen.
    if (!o.sizeGiven) FitWindow(w, h);
    // OpenGL ES 3.0 through EGL, multisampled when the driver can.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before open is called.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    bool software = false;
    // Leaves either both a window and a context or neither, so it can be called again after a
    // failure. The sample count is fixed when the window is created, which is why changing it
    // takes a new window.
    auto open = [&](int samples) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
        window =
            SDL_CreateWindow("Stallkeeper", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL);
        if (window) gl = SDL_GL_CreateContext(window);
        if (gl) return true;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    };
    // The context goes before the window it draws to; clearing both lets the check on gl below see
    // that a new window is wanted.
    auto close = [&] {
        SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(window);
        gl = nullptr;
        window = nullptr;
    };
    if (open(4) && IsSoftwareRasteriser()) {
        // A software rasteriser shades every sample of a multisampled pixel, which
        // would take several cores at the display's rate: draw single-sampled there,
        // lit at the vertices.
        software = true;
        close();
    }
    // Reached without a context in two cases: four samples could not be had, or a software
    // rasteriser was found and its window closed.
    if (!gl) open(0);
    if (!window || !gl) {
        int status =
            Fail(std::string("cannot open a window with OpenGL ES 3.0: ") + SDL_GetError());
        SDL_Quit();
        return status;
    }
    // Frames wait for the display's refresh. Where that does not hold them back (no
    // vertical sync, or a driver that ignores it), the loop below waits itself.
    SDL_GL_SetSwapInterval(1);
    int status = 0;
    {
        // This block ends before the context is deleted below, so the renderer and the session are
        // destroyed while it still exists.
        Session s(o, true);
        s.audio = SdlAudioDevice::Open();
        try {
            FontLibrary fonts;
            GlesRenderer renderer(fonts,
                                  software ? LightQuality::PerVertex : LightQuality::PerPixel);
            DrawList list;
            int outW = w, outH = h;
            // On a high-density display the drawable has more pixels than the window has units;
            // the game's screen is measured in drawable pixels.
            SDL_GL_GetDrawableSize(window, &outW, &outH);
            s.Open(outW, outH);
            s.Launch();

            SDL_DisplayMode mode;
            // SDL reports a refresh rate of 0 when it does not know it; 60 is assumed then.
            int refresh = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0
                              ? mode.refresh_rate
                              : 60;
            double period = 1.0 / refresh;
            // Software drawing costs a core or more per frame rate of 30: an idle game
            // does not need more.
            if (software) period = std::max(period, 1.0 / kSoftwareFrameRate);
            double freq = double(SDL_GetPerformanceFrequency());
            Uint64 last = SDL_GetPerformanceCounter();
            // Nothing has been measured before the first frame, so it is taken to last one period.
            float dt = float(period);
            bool running = true;
            // The first finger down is the pointer until it lifts.
            bool fingerDown = false;
            SDL_FingerID finger = 0;
            while (running && s.host->running()) {
                int winW = 1, winH = 1;
                // Both sizes are read again each frame, so a resize or a move to another display
                // takes effect at once.
                SDL_GetWindowSize(window, &winW, &winH);
                SDL_GL_GetDrawableSize(window, &outW, &outH);
                // With a 720-wide window and a 1440-wide drawable sx is 2. The lower bound of 1
                // prevents a division by zero.
                float sx = float(outW) / float(std::max(winW, 1)),
                      sy = float(outH) / float(std::max(winH, 1));
                // Window pixels (top-left origin) to screen pixels (bottom-left, y up).
                auto toScreen = [&](float x, float y) {
                    // The top row maps to outH - 1 and, at a scale of 1, the bottom row to 0: in a
                    // height of 1280, y 1279 gives 0.
                    return Vector2{x * sx, float(outH) - 1 - y * sy};
                };
                SDL_Event ev;
                while (SDL_PollEvent(&ev)) {
                    switch (ev.type) {
                        case SDL_QUIT:
                            // This break leaves only the switch: the remaining events are still
                            // read, and the check after the loop then skips the frame.
                            running = false;
                            break;
                        case SDL_MOUSEBUTTONDOWN:
                        case SDL_MOUSEBUTTONUP:
                            // Mouse events that SDL makes out of touches are skipped, since the
                            // finger cases below handle those touches.
                            if (ev.button.button == SDL_BUTTON_LEFT &&
                                ev.button.which != SDL_TOUCH_MOUSEID)
                                s.pointer.Feed(ev.type == SDL_MOUSEBUTTONDOWN,
                                               toScreen(float(ev.button.x), float(ev.button.y)));
                            break;
                        case SDL_MOUSEMOTION:
                            // Motion carries the state of the button, so a drag feeds a held press
                            // and plain hovering feeds a released pointer.
                            if (ev.motion.which != SDL_TOUCH_MOUSEID)
                                s.pointer.Feed((ev.motion.state & SDL_BUTTON_LMASK) != 0,
                                               toScreen(float(ev.motion.x), float(ev.motion.y)));
                            break;
                        case SDL_FINGERDOWN:
                        case SDL_FINGERMOTION:
                        case SDL_FINGERUP: {
                            if (ev.type == SDL_FINGERDOWN && !fingerDown) {
                                fingerDown = true;
                                finger = ev.tfinger.fingerId;
                            }
                            // Events of the other fingers end here. A second finger neither moves
                            // the pointer nor lifts it.
                            if (!fingerDown || finger != ev.tfinger.fingerId) break;
                            // SDL gives finger positions as fractions of the window, so they are
                            // scaled by the drawable size directly: y 0.25 in a height of 1280
                            // becomes 959.
                            Vector2 p{ev.tfinger.x * float(outW),
                                      float(outH) - 1 - ev.tfinger.y * float(outH)};
                            bool pressed = ev.type != SDL_FINGERUP;
                            s.pointer.Feed(pressed, p);
                            // The next finger to touch down becomes the pointer; one already
                            // resting on the screen does not take over.
                            if (!pressed) fingerDown = false;
                            break;
                        }
                        default:
                            break;
                    }
                }
                if (!running) break;
                // The size is set before the frame so that the game runs it at the size BuildFrame
                // draws below.
                Screen::SetSize(outW, outH);
                s.host->Frame(std::min(dt, kMaxFrameTime));
                // A game that quit during this frame is not drawn any more.
                if (!s.host->running()) break;
                BuildFrame(list, outW, outH, &s.ads);
                renderer.Draw(list);
                SDL_GL_SwapWindow(window);

                Uint64 now = SDL_GetPerformanceCounter();
                double spent = double(now - last) / freq;
                // A frame done early (no vertical sync) waits out the rest of the
                // display's frame.
                if (spent + 0.002 < period) {
                    SDL_Delay(Uint32((period - spent) * 1000));
                    now = SDL_GetPerformanceCounter();
                    // Measured again because a sleep can last longer than asked; the game must get
                    // the time that really passed.
                    spent = double(now - last) / freq;
                }
                // Measuring from the end of one frame to the end of the next makes dt include the
                // drawing, the swap and the wait.
                last = now;
                dt = float(spent);
            }
            // The player closed the window: the quit steps run, so the exit time is saved.
            s.host->Quit();
        } catch (const std::exception& e) {
            status = Fail(e.what());
        }
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace

// Reads the words one at a time, then checks the options against each other. A repeated option
// replaces its earlier value, except --tap and --activate, which add to their lists.
DesktopOptions ParseDesktopOptions(const std::vector<std::string>& args) {
    DesktopOptions o;
    bool framesGiven = false;
    OptionReader words(args);
    while (words.Next()) {
        const std::string arg = words.word();
        auto next = [&] { return words.Value(); };
        auto bad = [&](const std::string& v, const std::string& what) {
            return words.Bad(v, what);
        };
        if (arg == "--data-dir") {
            o.dataDir = next();
            // An empty value is refused because an empty field means that the option was not
            // given; the same holds for --scene and --screenshot.
            if (o.dataDir.empty()) throw bad("", "a directory");
        } else if (arg == "--seed") {
            std::string v = next();
            if (!ParseFullNumber(v, o.seed)) throw bad(v, "a non-negative integer");
        } else if (arg == "--windowed") {
            std::string v = next();
            int w = 0, h = 0;
            if (!ParseSize(v, 16384, w, h)) throw bad(v, "WIDTHxHEIGHT in pixels, e.g. 720x1280");
            o.width = w;
            o.height = h;
            // Tells RunWindow not to fit the size to the screen.
            o.sizeGiven = true;
        } else if (arg == "--scene") {
            o.scene = next();
            if (o.scene.empty()) throw bad("", "a scene name");
        } else if (arg == "--screenshot") {
            o.screenshot = next();
            if (o.screenshot.empty()) throw bad("", "a file name");
        } else if (arg == "--frames") {
            std::string v = next();
            if (!ParseFullNumber(v, o.frames) || o.frames < 1 || o.frames > 1000000)
                throw bad(v, "a number of frames from 1");
            framesGiven = true;
        } else if (arg == "--tap") {
            std::string v = next();
            size_t comma = v.find(','), at = v.find('@');
            DesktopOptions::Tap tap;
            // In 360,600@30 the comma is at 3 and the @ at 7, so the parts are 360, 600 and 30.
            // The check that the @ follows the comma must come before the substr calls, since the
            // length at - comma - 1 would wrap around otherwise.
            if (comma == std::string::npos || at == std::string::npos || at < comma ||
                !ParseFullNumber(std::string_view(v).substr(0, comma), tap.position.x) ||
                !ParseFullNumber(std::string_view(v).substr(comma + 1, at - comma - 1),
                                 tap.position.y) ||
                !ParseFullNumber(std::string_view(v).substr(at + 1), tap.frame) || tap.frame < 0 ||
                !std::isfinite(tap.position.x) || !std::isfinite(tap.position.y))
                throw bad(v, "X,Y@FRAME, e.g. 360,600@30");
            o.taps.push_back(tap);
        } else if (arg == "--activate") {
            std::string v = next();
            if (v.empty()) throw bad("", "an object path");
            o.activate.push_back(v);
        } else {
            throw DesktopUsageError("unknown argument " + arg);
        }
    }
    // These checks wait until every word is read, so the options may come in any order.
    if (o.screenshot.empty()) {
        if (framesGiven) throw DesktopUsageError("--frames goes with --screenshot");
        if (!o.taps.empty() || !o.activate.empty())
            throw DesktopUsageError("--tap and --activate go with --screenshot");
    } else {
        if (!framesGiven) throw DesktopUsageError("--screenshot needs --frames N");
        // Frames count from 0, so with --frames 30 the last one that can be tapped is 29.
        for (const auto& t : o.taps)
            if (t.frame >= o.frames)
                throw DesktopUsageError("--tap: frame " + std::to_string(t.frame) +
                                        " is not below --frames");
    }
    return o;
}

int RunDesktop(const DesktopOptions& options) {
    return options.screenshot.empty() ? RunWindow(options) : RunScreenshot(options);
}

int RunDesktop(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help wins wherever it stands, even among arguments that would be refused.
    if (std::find_if(args.begin(), args.end(), [](const std::string& a) {
            return a == "--help" || a == "-h";
        }) != args.end()) {
        std::cout << kUsage;
        return 0;
    }
    try {
        // Bad usage exits with 2 and shows the usage text; a run that fails returns 1 through
        // Fail.
        return RunDesktop(ParseDesktopOptions(args));
    } catch (const DesktopUsageError& e) {
        std::cerr << "stallkeeper: " << e.what() << '\n' << kUsage;
        return 2;
    }
}

}  // namespace sk
