/*
 * Registers Graphic with no factory and looks up its RectTransform on each call.
 */
#include "platform/Graphic.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"

namespace sk {

SK_REGISTER_ABSTRACT_COMPONENT(Graphic, 0);

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace sk
