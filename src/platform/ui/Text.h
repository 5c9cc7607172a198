// A UI label: text drawn in the graphic's colour inside the object's rect.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace sk {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
    SK_TYPE(Text)
public:
    std::string text;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;

    // The font size in screen pixels: scaled as the text's rect is (1:1 without a
    // RectTransform).
    float PixelSize() const;

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v.Field("text", text);
        v.Field("fontSize", fontSize);
        v.Field("alignment", alignment);
        v.Field("bold", bold);
    }
};

}  // namespace sk

SK_ENUM_NAMES(sk::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
              "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
