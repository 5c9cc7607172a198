// A picture for UI images. There are no bitmaps: a sprite describes a coloured shape
// (and an optional short label) that the desktop drawer renders; its pixel size is
// what SetNativeSize gives an image.
#pragma once

#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Math.h"

namespace sk {

enum class SpriteShape { Rect, RoundedRect, Circle, Star, Arrow, Icon };

class Sprite : public Asset {
    SK_TYPE(Sprite)
public:
    int width = 100;
    int height = 100;
    Color color;
    SpriteShape shape = SpriteShape::Rect;
    std::string glyph;  // short text the drawer may print on the shape
    float borderRadius = 0;

    template <class V>
    void Reflect(V& v) {
        Asset::Reflect(v);
        v.Field("width", width);
        v.Field("height", height);
        v.Field("color", color);
        v.Field("shape", shape);
        v.Field("glyph", glyph);
        v.Field("borderRadius", borderRadius);
    }
};

}  // namespace sk

SK_ENUM_NAMES(sk::SpriteShape, "Rect", "RoundedRect", "Circle", "Star", "Arrow", "Icon");
