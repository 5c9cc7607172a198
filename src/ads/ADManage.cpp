#include "ads/ADManage.h"

#include "ads/AdManager.h"
#include "platform/core/Time.h"
#include "platform/services/Network.h"

namespace sk {

namespace {

// Pacing, in seconds of scaled game time: the first cycle's load comes 55 seconds
// after the start; a cycle lasts 83 seconds with an interstitial at its check, 80
// without.
constexpr float kFirstWait = 25.0f;
constexpr float kBeforeLoad = 30.0f;
constexpr float kLoadToCheck = 10.0f;
constexpr float kWarning = 3.0f;
constexpr float kAfterCheck = 40.0f;

constexpr float kNetworkCheckSeconds = 2.0f;  // real time
constexpr float kOfflineTimeScale = 0.1f;

}  // namespace

void ADManage::Awake() {
    instance = this;
    adWarningGameObject->SetActive(false);
}

void ADManage::Start() {
    StartCoroutine(CheckInternetConnectivity());
    AdManager::_instance()->LoadInterstitialAd();
    AdManager::_instance()->LoadRewardedAd();
    StartCoroutine(WaitToShowInterstatialAD());
}

Routine ADManage::CheckInternetConnectivity() {
    for (;;) {
        co_await WaitForSecondsRealtime{kNetworkCheckSeconds};
        if (Network::reachability() == NetworkReachability::NotReachable) {
            noInternetCanvas->SetActive(true);
            Time::SetTimeScale(kOfflineTimeScale);
        } else {
            noInternetCanvas->SetActive(false);
            Time::SetTimeScale(1.0f);
        }
    }
}

// Every step reaches the ad manager afresh through its registration.
Routine ADManage::WaitToShowInterstatialAD() {
    co_await WaitForSeconds{kFirstWait};
    for (;;) {
        co_await WaitForSeconds{kBeforeLoad};
        AdManager::_instance()->LoadInterstitialAd();
        const Ref<RewardedAd>& rewarded = AdManager::_instance()->_rewardedAd;
        if (!rewarded || !rewarded->CanShowAd()) AdManager::_instance()->LoadRewardedAd();
        co_await WaitForSeconds{kLoadToCheck};
        if (AdManager::_instance()->_interstitialAd) {
            adWarningGameObject->SetActive(true);
            co_await WaitForSeconds{kWarning};
            adWarningGameObject->SetActive(false);
            AdManager::_instance()->ShowInterstitialAd();
        } else {
            adWarningGameObject->SetActive(false);
        }
        co_await WaitForSeconds{kAfterCheck};
    }
}

SK_REGISTER_COMPONENT(ADManage, 80);

}  // namespace sk
