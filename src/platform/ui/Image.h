// A UI picture: a sprite tinted by the graphic's colour, optionally filled only in
// part (progress bars, timers). The fill amount is always within 0..1.
#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace sk {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
    SK_TYPE(Image)
public:
    Ref<Sprite> sprite;
    FillMethod fillMethod = FillMethod::None;
    bool preserveAspect = false;

    float fillAmount() const;
    // Clamps into 0..1 (NaN reads as 0).
    void SetFillAmount(float amount);
    // Sizes the RectTransform to the sprite's pixel size (adding one if missing).
    void SetNativeSize();
    void SetSprite(Ref<Sprite> s) { sprite = std::move(s); }

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v.Field("sprite", sprite);
        v.Field("fillAmount", fillAmount_);
        v.Field("fillMethod", fillMethod);
        v.Field("preserveAspect", preserveAspect);
        v.Method("SetNativeSize", &Image::SetNativeSize);
    }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace sk

SK_ENUM_NAMES(sk::FillMethod, "None", "Horizontal", "Vertical", "Radial360");
