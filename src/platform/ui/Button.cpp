/*
 * Answers whether a button may take a click now, and ensures the event system exists when one
 * wakes.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UIEventSystem.h"

namespace sk {

SK_REGISTER_COMPONENT(Button, 0);

bool Button::IsClickable() const {
    return alive() && interactable && isActiveAndEnabled();
}

void Button::Awake() {
    UIEventSystem::Ensure();
}

}  // namespace sk
