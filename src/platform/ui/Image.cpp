#include "platform/ui/Image.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace sk {

SK_REGISTER_COMPONENT(Image, 0);

namespace {

float Clamp01(float v) {
    if (!(v > 0)) return 0;  // also NaN
    return v > 1 ? 1 : v;
}

}  // namespace

// Authored data and the reflection path write the raw field; reading clamps too, so
// no reader sees a value outside 0..1.
float Image::fillAmount() const {
    return Clamp01(fillAmount_);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = Clamp01(amount);
}

void Image::Awake() {
    fillAmount_ = Clamp01(fillAmount_);
}

void Image::SetNativeSize() {
    Sprite* s = sprite.get();
    if (!s) return;
    RectTransform* rt = rectTransform();
    if (!rt) rt = &gameObject().AddComponent<RectTransform>();
    rt->sizeDelta = {float(s->width), float(s->height)};
}

}  // namespace sk
