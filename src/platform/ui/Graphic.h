// Base of the drawn UI elements (Image, Text): a colour, and whether the element
// takes pointer hits. Only enabled graphics on active objects under an enabled
// canvas are drawn and hit.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sk {

class RectTransform;

class Graphic : public Component {
    SK_TYPE(Graphic)
public:
    Color color;
    bool raycastTarget = true;

    // The object's RectTransform, or nullptr when it has none (then it is not hit).
    RectTransform* rectTransform() const;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
    }

protected:
    Graphic() = default;
};

}  // namespace sk
