// The desktop command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/sdl/DesktopApp.h"

namespace sk {
namespace {

// Feeds argument lists to ParseDesktopOptions and checks either the fields of the DesktopOptions
// it returns or that it throws DesktopUsageError. The accepted list mixes both spellings of an
// option, with the value as the next argument or after an equals sign.
TEST(DesktopOptionsTest, ReadsEveryOption) {
    DesktopOptions o =
        ParseDesktopOptions({"--data-dir", "d", "--seed=7", "--windowed", "400x300", "--scene",
                             "RunnerTest", "--screenshot", "out.png", "--frames", "40", "--tap",
                             "10.5,20@3", "--tap=1,2@39", "--activate", "HUD/Menu"});
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.width, 400);
    EXPECT_EQ(o.height, 300);
    EXPECT_TRUE(o.sizeGiven);
    EXPECT_EQ(o.scene, "RunnerTest");
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.frames, 40);
    ASSERT_EQ(o.taps.size(), 2u);
    EXPECT_EQ(o.taps[0].position, (Vector2{10.5f, 20}));
    // A tap reads as x,y@frame, so "10.5,20@3" is a tap at (10.5, 20) on frame 3. With 40 frames,
    // 39 is the last one a tap may name.
    EXPECT_EQ(o.taps[0].frame, 3);
    EXPECT_EQ(o.taps[1].frame, 39);
    EXPECT_EQ(o.activate, std::vector<std::string>{"HUD/Menu"});
}

TEST(DesktopOptionsTest, PlaysIn720By1280WithoutOptions) {
    DesktopOptions o = ParseDesktopOptions({});
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    // sizeGiven tells the default 720 by 1280 from the same size asked for with --windowed.
    EXPECT_FALSE(o.sizeGiven);
    EXPECT_TRUE(o.screenshot.empty());
}

TEST(DesktopOptionsTest, RefusesWhatItCannotRun) {
    const std::vector<std::vector<std::string>> bad = {
        {"--seed", "-1"},
        {"--seed"},
        {"--windowed", "720"},
        {"--windowed", "0x100"},
        {"--windowed", "12x34x"},
        {"--frames", "10"},         // without --screenshot
        {"--screenshot", "a.png"},  // without --frames
        {"--screenshot", "a.png", "--frames", "0"},
        {"--screenshot", "a.png", "--frames", "5", "--tap", "1,2"},
        {"--screenshot", "a.png", "--frames", "5", "--tap", "1,2@5"},  // past the last frame
        {"--tap", "1,2@0"},
        {"--activate", "HUD"},
        {"--scene", ""},
        {"--fullscreen"},
        {"level.png"},
    };
    for (const auto& args : bad) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        // The joined arguments are the only sign in a failure message of which list was wrongly
        // accepted.
        EXPECT_THROW(ParseDesktopOptions(args), DesktopUsageError) << joined;
    }
}

}  // namespace
}  // namespace sk
