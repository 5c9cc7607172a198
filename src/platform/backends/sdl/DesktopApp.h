// The `stallkeeper` executable: the game in a desktop window, or rendered offscreen
// into a PNG for a number of frames (no display needed).
//
//   stallkeeper [--data-dir DIR] [--seed N] [--windowed WxH] [--scene NAME]
//               [--screenshot FILE --frames N [--tap X,Y@FRAME]... [--activate PATH]...]
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/core/Math.h"

namespace sk {

struct DesktopOptions {
    // Empty: the player's data directory; for a screenshot, a fresh temporary one
    // (removed at exit), so that a screenshot shows a first launch and never touches
    // saved progress.
    std::filesystem::path dataDir;
    uint64_t seed = 0;
    // The window (or picture) size in pixels. Without --windowed a window is 720x1280,
    // scaled down to fit the screen.
    int width = 720;
    int height = 1280;
    bool sizeGiven = false;
    // Empty: build index 0.
    std::string scene;

    // Screenshot mode: `frames` frames of 1/60 s, then the picture is written.
    std::filesystem::path screenshot;
    int frames = 1;
    // A tap (press before frame `frame`, release before the next), in screen pixels
    // with the origin at the bottom-left. Frames count from 0.
    struct Tap {
        Vector2 position;
        int frame = 0;
    };
    std::vector<Tap> taps;
    // Objects (hierarchy paths) switched on before the last frame.
    std::vector<std::string> activate;
};

using DesktopUsageError = CommandLineError;

// Throws DesktopUsageError naming the bad argument.
DesktopOptions ParseDesktopOptions(const std::vector<std::string>& args);

// Runs the game; the exit status.
int RunDesktop(const DesktopOptions& options);
int RunDesktop(int argc, char** argv);

}  // namespace sk
