// A flickering light: every frame the light on the same object jumps to a random
// intensity between two authored bounds.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Light.h"

namespace sk {

class OscillateLightBrightness : public Component {
    SK_TYPE(OscillateLightBrightness)
public:
    void Start() override;
    void Update() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("lightComponent", lightComponent);
        v.Field("lower", lower);
        v.Field("upper", upper);
    }

private:
    Ref<Light> lightComponent;
    float lower = 0;
    float upper = 0;
};

}  // namespace sk
