#include "platform/input/Input.h"

namespace sk {

namespace {

// Every engine polls input first in each frame, before the UI reads the pointer.
[[maybe_unused]] const bool kInputIsStandard =
    Engine::AddStandardModule(0, [](Engine& e) { e.Module<InputModule>(); });

}  // namespace

void InputModule::SetPointer(bool pressed, Vector2 position) {
    // Moves without a change of state collapse into one sample, so that a stream of
    // motion never queues up behind the frames; samples that change the state stay
    // distinct, each keeping the position where it happened.
    if (!pending_.empty() && pending_.back().pressed == pressed) {
        bool before = pending_.size() >= 2 ? pending_[pending_.size() - 2].pressed : pressed_;
        if (before == pressed) {
            pending_.back().position = position;
            return;
        }
    }
    pending_.push_back({pressed, position});
}

void InputModule::FrameBegin(Engine&) {
    down_ = false;
    up_ = false;
    // Takes samples up to and including the first change of state.
    while (!pending_.empty()) {
        Sample s = pending_.front();
        pending_.pop_front();
        position_ = s.position;
        if (s.pressed != pressed_) {
            pressed_ = s.pressed;
            down_ = s.pressed;
            up_ = !s.pressed;
            break;
        }
    }
}

bool Input::PointerDown() {
    return Engine::Current().Module<InputModule>().down();
}
bool Input::PointerHeld() {
    return Engine::Current().Module<InputModule>().held();
}
bool Input::PointerUp() {
    return Engine::Current().Module<InputModule>().up();
}

Vector3 Input::pointerPosition() {
    Vector2 p = Engine::Current().Module<InputModule>().position();
    return {p.x, p.y, 0};
}

}  // namespace sk
