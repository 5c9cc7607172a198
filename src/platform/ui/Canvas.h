// The root of a screen-space UI tree, drawn over the world. It scales its UI from a
// reference resolution to the screen, blending between matching the width and the
// height; canvases draw in sortingOrder (higher on top).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sk {

class Canvas : public Component {
    SK_TYPE(Canvas)
public:
    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0.5f;  // 0: match the width, 1: the height
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("referenceResolution", referenceResolution);
        v.Field("matchWidthOrHeight", matchWidthOrHeight);
        v.Field("sortingOrder", sortingOrder);
    }
};

}  // namespace sk
