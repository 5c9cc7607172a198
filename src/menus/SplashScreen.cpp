#include "menus/SplashScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Time.h"

namespace sk {

void SplashScreen::OnEnable() {
    StartCoroutine(FillSlider());
    Invoke([this] { LoadScene(); }, kLoadDelaySeconds);
}

void SplashScreen::StartFillSlider() {
    StartCoroutine(FillSlider());
}

Routine SplashScreen::FillSlider() {
    // Each bar counts its own time, so a second bar started by a re-enable does not
    // shorten the first.
    float elapsed = 0;
    timer = elapsed;
    while (elapsed < kFillSeconds) {
        elapsed += Time::deltaTime();
        timer = elapsed;
        const float t = std::clamp(elapsed * 0.25f, 0.0f, 1.0f);
        loadingImage->SetFillAmount(t);
        loadingText->text = PercentText(t);
        co_await NextFrame{};
    }
    loadingImage->SetFillAmount(1.0f);
}

std::string SplashScreen::PercentText(float t) {
    // lrint rounds halves to the even neighbour in the default rounding mode.
    const long percent = std::lrint(static_cast<double>(t * 100.0f));
    return std::to_string(percent) + " %";
}

void SplashScreen::LoadScene() {
    if (Prefs::HasKey("sceneName")) {
        SceneManager::LoadScene(Prefs::GetString("sceneName"));
        return;
    }
    Log::Info(Prefs::GetString("sceneName"), this);
    SceneManager::LoadScene("TenvorGameScene");
}

SK_REGISTER_COMPONENT(SplashScreen, 0);

}  // namespace sk
