/*
 * Constrains the value both when it is set and when it is read, because the bounds are public
 * fields that may change in between. The fill bar is moved only by Awake and SetValue.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace sk {

SK_REGISTER_COMPONENT(Slider, 0);

float Slider::Constrain(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (wholeNumbers) {
        lo = std::ceil(lo);
        // std::clamp needs lo <= hi: a range of 0.2 to 0.8 rounds to 1 and 0, so hi is raised to
        // 1.
        hi = std::max(lo, std::floor(hi));
        v = std::round(v);
    }
    if (std::isnan(v)) return lo;
    return std::clamp(v, lo, hi);
}

void Slider::SetValue(float v) {
    value_ = Constrain(v);
    UpdateFill();
}

float Slider::normalizedValue() const {
    // Negative when the bounds are reversed, which still maps correctly: from 10 to 0, a value of
    // 2.5 gives -7.5 / -10 = 0.75.
    float range = maxValue - minValue;
    if (!(std::abs(range) > 0)) return 0;
    return std::clamp((value() - minValue) / range, 0.0f, 1.0f);
}

void Slider::Awake() {
    SetValue(value_);
}

void Slider::UpdateFill() {
    if (RectTransform* fill = fillRect.get()) fill->anchorMax.x = normalizedValue();
}

}  // namespace sk
