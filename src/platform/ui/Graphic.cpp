/*
 * Looks up the RectTransform on the graphic's own object at each call, caching nothing.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace sk {

SK_REGISTER_ABSTRACT_COMPONENT(Graphic, 0);

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

}  // namespace sk
