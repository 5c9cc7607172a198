// The primary pointer (mouse or first touch): whether it went down this frame, is
// held, went up this frame, and where it is in screen pixels.
#pragma once

#include <deque>

#include "platform/core/Math.h"
#include "platform/scene/Engine.h"

namespace sk {

// Backends and the scenario runner feed pointer states between frames; each frame
// takes its edges from the states fed since the last one. A press and a release fed
// between the same two frames are not lost: the press shows in one frame and the
// release in the next.
class InputModule : public EngineModule {
public:
    void SetPointer(bool pressed, Vector2 position);
    void FrameBegin(Engine&) override;

    bool down() const { return down_; }
    bool held() const { return pressed_; }
    bool up() const { return up_; }
    Vector2 position() const { return position_; }
    // Fed states not yet taken by a frame.
    size_t pendingCount() const { return pending_.size(); }

private:
    struct Sample {
        bool pressed;
        Vector2 position;
    };
    std::deque<Sample> pending_;
    bool pressed_ = false;
    bool down_ = false;
    bool up_ = false;
    Vector2 position_;
};

class Input {
public:
    static bool PointerDown();
    static bool PointerHeld();
    static bool PointerUp();
    // Screen pixels, origin bottom-left, y up; z is 0.
    static Vector3 pointerPosition();
};

}  // namespace sk
