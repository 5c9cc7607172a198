// Pointer edges and position from the states a backend feeds between frames.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/scene/Engine.h"

namespace sk {

namespace {

constexpr float kStep = 1.0f / 60;

struct Frame {
    bool down, held, up;
    Vector3 position;
};

void ExpectFrame(const Frame& f) {
    EXPECT_EQ(Input::PointerDown(), f.down);
    EXPECT_EQ(Input::PointerHeld(), f.held);
    EXPECT_EQ(Input::PointerUp(), f.up);
    EXPECT_EQ(Input::pointerPosition(), f.position);
}

}  // namespace

TEST(InputTest, EdgesFollowTheFedStatesOneChangePerFrame) {
    Engine engine;
    auto& input = engine.Module<InputModule>();
    struct Step {
        const char* label;
        std::vector<std::pair<bool, Vector2>> fed;  // before the frame
        Frame expect;
    };
    const std::vector<Step> script = {
        {"idle", {}, {false, false, false, {0, 0, 0}}},
        {"move while up", {{false, {5, 6}}}, {false, false, false, {5, 6, 0}}},
        {"press", {{true, {10, 20}}}, {true, true, false, {10, 20, 0}}},
        {"hold", {}, {false, true, false, {10, 20, 0}}},
        {"drag", {{true, {30, 40}}, {true, {31, 41}}}, {false, true, false, {31, 41, 0}}},
        {"release", {{false, {35, 45}}}, {false, false, true, {35, 45, 0}}},
        {"after release", {}, {false, false, false, {35, 45, 0}}},
        // A tap shorter than a frame still shows both edges, one frame each.
        {"quick tap: down", {{true, {1, 1}}, {false, {2, 2}}}, {true, true, false, {1, 1, 0}}},
        {"quick tap: up", {}, {false, false, true, {2, 2, 0}}},
        {"quick tap: done", {}, {false, false, false, {2, 2, 0}}},
        // Press, drag, release and press again between two frames: each change keeps
        // where it happened, and the drag is not spread over frames.
        {"burst: down",
         {{true, {7, 7}}, {true, {8, 8}}, {true, {9, 9}}, {false, {10, 10}}, {true, {11, 11}}},
         {true, true, false, {7, 7, 0}}},
        {"burst: up", {}, {false, false, true, {10, 10, 0}}},
        {"burst: down again", {}, {true, true, false, {11, 11, 0}}},
        {"burst: held", {}, {false, true, false, {11, 11, 0}}},
    };
    for (const Step& s : script) {
        SCOPED_TRACE(s.label);
        for (auto& [pressed, pos] : s.fed) input.SetPointer(pressed, pos);
        engine.Frame(kStep);
        ExpectFrame(s.expect);
    }
    EXPECT_EQ(input.pendingCount(), 0u);
}

TEST(InputTest, ALongStreamOfMovesQueuesNoBacklog) {
    Engine engine;
    auto& input = engine.Module<InputModule>();
    input.SetPointer(true, {0, 0});
    for (int i = 1; i <= 1000; ++i) input.SetPointer(true, {float(i), 0});
    EXPECT_LE(input.pendingCount(), 2u);
    engine.Frame(kStep);
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::pointerPosition(), (Vector3{0, 0, 0}));
    engine.Frame(kStep);
    EXPECT_EQ(Input::pointerPosition(), (Vector3{1000, 0, 0}));
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerDown());
}

}  // namespace sk
