// The game's one front to the advertising service and the starter of the analytics
// service. It holds at most one interstitial and one rewarded advertisement, loads,
// shows and destroys them on request, and turns a watched rewarded advertisement into
// 300 seconds of double income. Its object survives scene loads; the first manager
// created registers, later copies stay idle.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/services/Ads.h"

namespace sk {

class AdManager : public Component {
    SK_TYPE(AdManager)
public:
    AdManager();

    // The held advertisements; empty while none of the kind is held.
    Ref<InterstitialAd> _interstitialAd;
    Ref<RewardedAd> _rewardedAd;

    // The registered manager.
    static const Ref<AdManager>& _instance() { return registered_; }

    // Destroys the held advertisement of the kind and requests a new one.
    void LoadInterstitialAd();
    void LoadRewardedAd();
    void ShowInterstitialAd();
    // Shows the held rewarded advertisement, or requests a new one when none can be
    // shown.
    void ShowRewardedAd();
    // Paid-amount handlers: one advertisement analytics event each.
    void OnInterstatialAdShown(AdValue paid);
    void OnRewardedAdShown(AdValue paid);
    // For authored buttons; the game shows no banners.
    void CreateBannerView();
    void LoadAd() {}
    void DestroyAd() {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("_interstatialUnitID", _interstatialUnitID);
        v.Field("_interstitialAd", _interstitialAd);
        v.Field("_rewardedADId", _rewardedADId);
        v.Field("_rewardedAd", _rewardedAd);
        v.Method("LoadInterstitialAd", &AdManager::LoadInterstitialAd);
        v.Method("ShowInterstitialAd", &AdManager::ShowInterstitialAd);
        v.Method("LoadRewardedAd", &AdManager::LoadRewardedAd);
        v.Method("ShowRewardedAd", &AdManager::ShowRewardedAd);
        v.Method("CreateBannerView", &AdManager::CreateBannerView);
        v.Method("LoadAd", &AdManager::LoadAd);
        v.Method("DestroyAd", &AdManager::DestroyAd);
    }

private:
    void OnInterstitialLoaded(InterstitialAd* ad, const AdError* error);
    void OnRewardedLoaded(RewardedAd* ad, const AdError* error);
    void OnRewardEarned();
    // The 300-second timer of the reward numbered `reward`.
    Routine RewardBackTo1X(uint64_t reward);

    // The paid-amount handlers are attached to held advertisements while the manager
    // is enabled, one subscription per advertisement.
    void AttachPaidHandlers();
    void DetachPaidHandlers();
    void AttachInterstitialPaid();
    void AttachRewardedPaid();

    std::string _interstatialUnitID;
    std::string _rewardedADId;
    Event<AdValue>::Handle interstitialPaid_ = 0;
    Event<AdValue>::Handle rewardedPaid_ = 0;
    // The number of the latest reward; its timer alone ends the doubling.
    uint64_t latestReward_ = 0;
    static inline Ref<AdManager> registered_;
};

}  // namespace sk
