/*
 * Switches the button between an offer and a countdown. A press only asks AdManager for an ad;
 * AdManager calls OnRewardGranted when the reward is earned and OnTimeComplete when its timer
 * ends. The tween merely draws the remaining time and does not end the countdown.
 */
#include "ads/RewardedAD.h"

#include "ads/AdManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace sk {

namespace {
constexpr float kCountdownSeconds = 300.0f;
}  // namespace

void RewardedAD::Awake() {
    _instance = this;
    rewardedButton->onClick.AddListener(this, &RewardedAD::OnRewardedButtonDown);
}

void RewardedAD::Start() {
    fillImage->gameObject().SetActive(false);
}

void RewardedAD::OnRewardedButtonDown() {
    AdManager::_instance()->ShowRewardedAd();
}

void RewardedAD::OnRewardGranted() {
    videoIcon->gameObject().SetActive(false);
    rewardedButton->interactable = false;
    FillImage();
    text->text = "2x Profit";
}

void RewardedAD::FillImage() {
    Image& fill = *fillImage;
    // The fill follows the newest reward: an earlier countdown's drain stops.
    fillTween_.Kill();
    // Set to full before the tween is made, because its getter reads the current fill, which an
    // earlier countdown may have left partly drained.
    fill.SetFillAmount(1);
    fill.gameObject().SetActive(true);
    fillTween_ = Tweens::Float(
        fill, [&fill] { return fill.fillAmount(); }, [&fill](float a) { fill.SetFillAmount(a); },
        0.0f, kCountdownSeconds);
}

void RewardedAD::OnTimeComplete() {
    AdManager::_instance()->LoadRewardedAd();
    fillImage->SetFillAmount(1);
    fillImage->gameObject().SetActive(false);
    text->text = "2x Profit\n5mins";
    videoIcon->gameObject().SetActive(true);
    rewardedButton->interactable = true;
}

SK_REGISTER_COMPONENT(RewardedAD, 0);

}  // namespace sk
