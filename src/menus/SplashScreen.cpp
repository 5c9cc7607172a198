#include "menus/SplashScreen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"

namespace sk {

namespace {

constexpr const char* kSceneNameKey = "sceneName";
constexpr const char* kFirstLevelScene = "TenvorGameScene";

bool IsLevelScene(std::string_view name) {
    static constexpr std::array<std::string_view, 4> kLevelScenes{
        "TenvorGameScene", "TenvorGameScene 2", "TenvorGameScene 3", "TenvorGameScene 4"};
    return std::find(kLevelScenes.begin(), kLevelScenes.end(), name) != kLevelScenes.end();
}

}  // namespace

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
    if (Prefs::HasKey(kSceneNameKey)) {
        // Text under another type reads as empty.
        const std::string saved = Prefs::GetString(kSceneNameKey);
        if (IsLevelScene(saved)) {
            SceneManager::LoadScene(saved);
            return;
        }
        // Anything else would leave the loading screen full for ever.
        Log::Warning("The saved scene name \"" + saved + "\" names no level scene; opening " +
                         kFirstLevelScene + ".",
                     this);
    } else {
        Log::Info(Prefs::GetString(kSceneNameKey), this);
    }
    SceneManager::LoadScene(kFirstLevelScene);
}

SK_REGISTER_COMPONENT(SplashScreen, 0);

}  // namespace sk
