/*
 * Moves the camera at a constant speed while the pointer is held: the press sets the origin, and
 * later frames use only the sign of the vertical distance from it, not its size.
 */
#include "menus/CameraMover.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

namespace sk {

namespace {
constexpr float kBand = 5.0f;
}

void CameraMover::Awake() {
    instance = this;
}

void CameraMover::Start() {
    startingY = transform().position().y;
}

void CameraMover::Update() {
    if (UIActive) return;
    if (Input::PointerDown()) {
        dragOrigin = Input::pointerPosition();
        return;
    }
    if (!Input::PointerHeld()) return;
    float d = Input::pointerPosition().y - dragOrigin.y;
    float height = transform().position().y;
    // The bounds are tested before the step, so the last step may pass them.
    if (d > 0) {
        // With startingY 10, upward steps are taken up to a height of 15 and refused above it.
        if (!(height > startingY + kBand))
            transform().Translate(Vector3::up() * (dragSpeed * Time::deltaTime()), Space::Self);
    } else if (d < 0) {
        if (!(height < startingY))
            transform().Translate(Vector3::up() * (-dragSpeed * Time::deltaTime()), Space::Self);
    }
}

SK_REGISTER_COMPONENT(CameraMover, 0);

}  // namespace sk
