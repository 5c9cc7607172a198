// The loading screen: fills a bar with a percentage over 4 seconds and, 5 seconds
// after it was enabled, opens the level scene saved by the last level change (the
// first level scene when none was saved, or when what was saved names no level
// scene).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sk {

class SplashScreen : public Component {
    SK_TYPE(SplashScreen)
public:
    static constexpr float kFillSeconds = 4.0f;
    static constexpr float kLoadDelaySeconds = 5.0f;

    void LoadScene();
    // One more bar, without a scene load.
    void StartFillSlider();

    // The bar's text for a fill t in 0..1: "12 %" (halves round to even).
    static std::string PercentText(float t);

    void OnEnable() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("loadingImage", loadingImage);
        v.Field("loadingText", loadingText);
        v.Field("timer", timer);
        v.Method("LoadScene", &SplashScreen::LoadScene);
        v.Method("StartFillSlider", &SplashScreen::StartFillSlider);
    }

private:
    Routine FillSlider();

    Ref<Image> loadingImage;
    Ref<Text> loadingText;
    // Seconds since the running bar began (the latest bar, when several run).
    float timer = 0;
};

}  // namespace sk
