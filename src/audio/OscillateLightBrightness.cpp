/*
 * Overwrites the light's intensity with a fresh random draw in each Update, through the reference
 * that Start looks up.
 */
#include "audio/OscillateLightBrightness.h"

#include "platform/core/GameObject.h"
#include "platform/scene/Random.h"

namespace sk {

void OscillateLightBrightness::Start() {
    lightComponent = GetComponent<Light>();
}

void OscillateLightBrightness::Update() {
    lightComponent->intensity = Random::Range(lower, upper);
}

SK_REGISTER_COMPONENT(OscillateLightBrightness, 0);

}  // namespace sk
