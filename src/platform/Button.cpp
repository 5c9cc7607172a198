/*
 * A button takes clicks only while alive, interactable and active, and waking one ensures the
 * event system.
 */
#include "platform/Button.h"

#include "platform/GameObject.h"
#include "platform/UIEventSystem.h"

namespace sk {

SK_REGISTER_COMPONENT(Button, 0);

bool Button::IsClickable() const {
    return alive() && interactable && isActiveAndEnabled();
}

void Button::Awake() {
    UIEventSystem::Ensure();
}

}  // namespace sk
