// Stacks the active children of a UI object one below the other, so that a list
// closes up when one of its entries is hidden. Each child keeps its own size; the
// group sets where it goes, ignoring its anchors and anchored position. Padding and
// spacing are in canvas units; childAlignment puts the stack at the top, middle or
// bottom of the object's rect and each child at its left, centre or right.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace sk {

class VerticalLayoutGroup : public Component {
    SK_TYPE(VerticalLayoutGroup)
public:
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperCenter;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("paddingLeft", paddingLeft);
        v.Field("paddingRight", paddingRight);
        v.Field("paddingTop", paddingTop);
        v.Field("paddingBottom", paddingBottom);
        v.Field("spacing", spacing);
        v.Field("childAlignment", childAlignment);
    }
};

}  // namespace sk
