// A UI value within [minValue, maxValue], optionally whole numbers. When it has a
// fill rect, the fill's right anchor follows the value (a left-to-right bar).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace sk {

class Slider : public Component {
    SK_TYPE(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;

    float value() const { return Constrain(value_); }
    // Clamps into [minValue, maxValue] (rounded when wholeNumbers).
    void SetValue(float v);
    // The value mapped to 0..1 over the range.
    float normalizedValue() const;

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("minValue", minValue);
        v.Field("maxValue", maxValue);
        v.Field("value", value_);
        v.Field("wholeNumbers", wholeNumbers);
        v.Field("fillRect", fillRect);
    }

private:
    float Constrain(float v) const;
    void UpdateFill();
    float value_ = 0;
};

}  // namespace sk
