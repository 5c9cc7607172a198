/*
 * Requests, holds and shows advertisements through AdService and reports them to Analytics. A load
 * call drops the held ad and asks for another; the answer comes back through a callback that
 * stores the ad and, while the component is enabled, subscribes a paid-amount handler. A handle of
 * zero means the held ad has no subscription, so each replacement of an ad resets its handle. An
 * earned reward turns on the wallet's reward2X, switches the RewardedAD button to its countdown
 * and starts a numbered timer that undoes both.
 */
#include "ads/AdManager.h"

#include <exception>

#include "ads/RewardedAD.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/Settings.h"
#include "state/EconomyManager.h"

namespace sk {

namespace {

// Equal to kCountdownSeconds in RewardedAD.cpp. Change both together, or the button's fill runs
// empty at another moment than the doubling ends.
constexpr float kDoubleIncomeSeconds = 300.0f;
const char* const kNetworkName = "AD_Mob";

// A missing or unreadable setting leaves the identifier empty: every load of that
// kind then fails at the service with its own error.
std::string UnitIdSetting(const char* key) {
    // Caught here because the constructor calls this from its initialiser list, where an escaping
    // exception would keep the manager from being created.
    try {
        return Settings::Get(key);
    } catch (const std::exception& e) {
        Log::Warning(std::string("No ad unit identifier \"") + key + "\": " + e.what());
        return {};
    }
}

}  // namespace

AdManager::AdManager()
    : _interstatialUnitID(UnitIdSetting("interstitialAdUnitId")),
      _rewardedADId(UnitIdSetting("rewardedAdUnitId")) {}

void AdManager::Awake() {
    Analytics::Initialize();
    // Only an empty registration is filled, so a second manager that wakes does not take over from
    // the registered one.
    if (!registered_) registered_ = this;
    AdService::Initialize([] {});
    DontDestroyOnLoad(gameObject());
}

// Picks up ads that arrived while the manager was disabled: the load callbacks store those without
// subscribing.
void AdManager::OnEnable() {
    AttachPaidHandlers();
}

void AdManager::OnDisable() {
    DetachPaidHandlers();
}

// ---- interstitial ---------------------------------------------------------------

void AdManager::LoadInterstitialAd() {
    Log::Info("called to load interstatial ad!");
    if (InterstitialAd* held = _interstitialAd.get()) {
        held->Destroy();
        _interstitialAd.Reset();
        interstitialPaid_ = 0;
    }
    Log::Info("Loading the interstitial ad.");
    // The callback captures a Ref instead of a bare this and tests it, since the answer may come
    // after the manager is gone.
    Ref<AdManager> self(this);
    AdService::LoadInterstitial(_interstatialUnitID,
                                [self](InterstitialAd* ad, const AdError* error) {
                                    if (AdManager* m = self.get())
                                        m->OnInterstitialLoaded(ad, error);
                                });
}

void AdManager::OnInterstitialLoaded(InterstitialAd* ad, const AdError* error) {
    // A failed load leaves the held reference untouched. It was emptied when the load was
    // requested, so it stays empty unless another request's ad has arrived in between.
    if (!ad || error) {
        Log::Error("interstitial ad failed to load an ad with error : " +
                   (error ? error->ToString() : std::string()));
        return;
    }
    Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo());
    // A result that arrives while another is held replaces it; the replaced one is
    // left to the service.
    _interstitialAd = ad;
    // Must come before the attach, which returns early on a nonzero handle and would leave the new
    // ad without a handler.
    interstitialPaid_ = 0;
    if (isActiveAndEnabled()) AttachInterstitialPaid();
}

void AdManager::ShowInterstitialAd() {
    InterstitialAd* ad = _interstitialAd.get();
    // Unlike ShowRewardedAd, a missing ad starts no load here; ADManage's cycle makes the next
    // request. A shown ad stays held until that load destroys it.
    if (!ad || !ad->CanShowAd()) {
        Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    Log::Info("Showing interstitial ad.");
    Analytics::DesignEvent("showed interstatial ad");
    ad->Show();
}

// ---- rewarded -------------------------------------------------------------------

void AdManager::LoadRewardedAd() {
    Log::Info("called to load rewarded ad!");
    if (RewardedAd* held = _rewardedAd.get()) {
        held->Destroy();
        _rewardedAd.Reset();
        rewardedPaid_ = 0;
    }
    Log::Info("Loading the rewarded ad.");
    Ref<AdManager> self(this);
    AdService::LoadRewarded(_rewardedADId, [self](RewardedAd* ad, const AdError* error) {
        if (AdManager* m = self.get()) m->OnRewardedLoaded(ad, error);
    });
}

void AdManager::OnRewardedLoaded(RewardedAd* ad, const AdError* error) {
    if (!ad || error) {
        Log::Error("Rewarded ad failed to load an ad with error : " +
                   (error ? error->ToString() : std::string()));
        return;
    }
    Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo());
    _rewardedAd = ad;
    rewardedPaid_ = 0;
    if (isActiveAndEnabled()) AttachRewardedPaid();
}

void AdManager::ShowRewardedAd() {
    RewardedAd* ad = _rewardedAd.get();
    // This call then shows nothing: the new ad can only appear on a later call, once its load has
    // finished.
    if (!ad || !ad->CanShowAd()) {
        LoadRewardedAd();
        return;
    }
    Ref<AdManager> self(this);
    // The doubling depends on this reward callback, not on Show itself, so an ad that opens
    // without earning a reward changes nothing.
    ad->Show([self](Reward) {
        if (AdManager* m = self.get()) m->OnRewardEarned();
    });
}

void AdManager::OnRewardEarned() {
    Analytics::DesignEvent("showed rewarded ad");
    EconomyManager::Instance->reward2X = true;
    RewardedAD::_instance->OnRewardGranted();
    StartCoroutine(RewardBackTo1X(++latestReward_));
}

// Runs on the manager's own object, so it outlives the scene of the reward; it acts
// on the wallet and the button registered when it ends. Every reward gets its full
// time: the timer of an earlier reward ends while a later one still runs and leaves
// the doubling to the later reward's timer.
Routine AdManager::RewardBackTo1X(uint64_t reward) {
    // Scaled game time: while ADManage holds the time scale at 0.1, 30 remaining seconds take 300
    // real ones.
    co_await WaitForSeconds{kDoubleIncomeSeconds};
    // With rewards at 0 and 100 seconds, timer 1 wakes at 300, finds latestReward_ at 2 and
    // leaves; timer 2 ends the doubling at 400.
    if (reward != latestReward_) co_return;
    EconomyManager::Instance->reward2X = false;
    RewardedAD::_instance->OnTimeComplete();
}

// ---- paid amounts ---------------------------------------------------------------

void AdManager::OnInterstatialAdShown(AdValue) {
    Analytics::AdEvent(AdAction::Show, AdType::Interstitial, kNetworkName, "Interstatial");
}

void AdManager::OnRewardedAdShown(AdValue) {
    Analytics::AdEvent(AdAction::Show, AdType::RewardedVideo, kNetworkName, "rewarded");
}

void AdManager::AttachInterstitialPaid() {
    InterstitialAd* ad = _interstitialAd.get();
    // A nonzero handle means this ad is already subscribed; a second subscription would report
    // each payment twice.
    if (!ad || interstitialPaid_) return;
    Ref<AdManager> self(this);
    interstitialPaid_ = ad->OnAdPaid.Add([self](AdValue paid) {
        if (AdManager* m = self.get()) m->OnInterstatialAdShown(paid);
    });
}

void AdManager::AttachRewardedPaid() {
    RewardedAd* ad = _rewardedAd.get();
    if (!ad || rewardedPaid_) return;
    Ref<AdManager> self(this);
    rewardedPaid_ = ad->OnAdPaid.Add([self](AdValue paid) {
        if (AdManager* m = self.get()) m->OnRewardedAdShown(paid);
    });
}

void AdManager::AttachPaidHandlers() {
    AttachInterstitialPaid();
    AttachRewardedPaid();
}

// Both handles are zeroed even when an ad is already gone, so that the next enable subscribes
// afresh.
void AdManager::DetachPaidHandlers() {
    if (InterstitialAd* ad = _interstitialAd.get(); ad && interstitialPaid_)
        ad->OnAdPaid.Remove(interstitialPaid_);
    if (RewardedAd* ad = _rewardedAd.get(); ad && rewardedPaid_) ad->OnAdPaid.Remove(rewardedPaid_);
    interstitialPaid_ = 0;
    rewardedPaid_ = 0;
}

void AdManager::CreateBannerView() {
    Log::Info("Creating banner view");
}

SK_REGISTER_COMPONENT(AdManager, -98);

}  // namespace sk
