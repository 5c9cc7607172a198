/*
 * Carries an advertisement from load request to release by way of one queue that FrameBegin
 * drains. A load settles its outcome at once but creates the advertisement only when its callback
 * is due, and the network then owns it. Showing moves it into the single on-show slot, and ending
 * the show empties the slot and posts the reward and close callbacks. Posted show events hold a
 * Ref, so they do nothing once their advertisement is destroyed.
 */
#include "platform/services/Ads.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/scene/Journal.h"
#include "platform/services/Network.h"

namespace sk {

const char* AdKindName(AdKind kind) {
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
}

std::string AdError::ToString() const {
    return message + " (code " + std::to_string(code) + ")";
}

// ---- advertisements ----------------------------------------------------------------

FullScreenAd::FullScreenAd(HeadlessAdNetwork& network, AdKind kind, std::string unitId,
                           uint64_t responseId)
    : network_(network), kind_(kind), unitId_(std::move(unitId)), responseId_(responseId) {}

// Looks only at this advertisement: it can be true while Show still refuses because another one is
// on show.
bool FullScreenAd::CanShowAd() const {
    return !destroyed_ && !shown_;
}

std::string FullScreenAd::GetResponseInfo() const {
    return "HeadlessNetwork response id=" + std::to_string(responseId_);
}

std::string FullScreenAd::DescribeForLog() const {
    return std::string(kind_ == AdKind::Interstitial ? "InterstitialAd " : "RewardedAd ") +
           unitId_ + " (response id=" + std::to_string(responseId_) + ")";
}

void FullScreenAd::Destroy() {
    if (destroyed_) return;
    // Release only parks the object in the network's released list, so the members touched below
    // are still alive.
    network_.Release(*this);
    destroyed_ = true;
    Invalidate();
}

bool FullScreenAd::BeginShow() {
    const char* reason = nullptr;
    if (destroyed_)
        reason = "it was destroyed";
    else if (shown_)
        reason = "it was already shown";
    else if (network_.onShow_)
        reason = "another advertisement is on show";
    if (reason) {
        Log::Warning("Cannot show " + DescribeForLog() + ": " + reason, this);
        return false;
    }
    network_.StartShow(*this);
    return true;
}

void InterstitialAd::Show() {
    BeginShow();
}

void RewardedAd::Show(std::function<void(Reward)> onReward) {
    // Refuse before storing the callback: a second Show on the advertisement already on show would
    // otherwise replace the reward callback it is waiting to run.
    if (!CanShowAd() || network_.AdOnShow()) {
        BeginShow();  // refuses, with the reason
        return;
    }
    onReward_ = std::move(onReward);
    BeginShow();
}

// ---- the network ---------------------------------------------------------------------

HeadlessAdNetwork::HeadlessAdNetwork() = default;
HeadlessAdNetwork::~HeadlessAdNetwork() = default;

HeadlessAdNetwork& HeadlessAdNetwork::Current() {
    return Engine::Current().Module<HeadlessAdNetwork>();
}

void HeadlessAdNetwork::SetFill(AdKind kind, bool fill, float latencySeconds) {
    // A negative latency counts as zero, so -2 delivers like 0.
    FillOf(kind) = Fill{fill, std::max(0.0f, latencySeconds)};
}

// The checks run in a fixed order and the first failure wins: an empty unit identifier requested
// while offline gives code 1, not 2.
AdError HeadlessAdNetwork::Outcome(AdKind kind, const std::string& unitId) {
    if (unitId.empty())
        return AdError{AdError::kInvalidRequest,
                       "Invalid request: the ad unit identifier is empty"};
    if (Network::reachability() == NetworkReachability::NotReachable)
        return AdError{AdError::kNetworkError, "Network error: the network is not reachable"};
    if (!FillOf(kind).fill) return AdError{AdError::kNoFill, "No fill"};
    return AdError{};
}

void HeadlessAdNetwork::Initialize(std::function<void()> onComplete) {
    queue_.Post("ad service start callback", 0, [this, onComplete = std::move(onComplete)] {
        // Set before the callback, so that onComplete already sees the service as initialized.
        initialized_ = true;
        if (onComplete) onComplete();
    });
}

template <class Ad>
void HeadlessAdNetwork::Load(AdKind kind, const std::string& unitId,
                             std::function<void(Ad*, const AdError*)> onLoaded) {
    Journal::Write(std::string("ad load ") + AdKindName(kind) + " " + unitId);
    // Outcome and latency are fixed at the request; a later SetFill or loss of network does not
    // change loads already queued.
    AdError error = Outcome(kind, unitId);
    queue_.Post("ad load callback", FillOf(kind).latency,
                [this, unitId, error, onLoaded = std::move(onLoaded)] {
                    // Without a callback nobody could receive the advertisement, so none is
                    // created and no response id is used up.
                    if (!onLoaded) return;
                    if (error.code != 0) {
                        // The error belongs to the queued callback; a receiver that needs it later
                        // must copy it.
                        onLoaded(nullptr, &error);
                        return;
                    }
                    // The constructor is private to this friend class, which rules out
                    // make_unique. The increment comes first, so the first response id is 1.
                    std::unique_ptr<Ad> ad(new Ad(*this, unitId, ++nextResponseId_));
                    Ad* delivered = ad.get();
                    // Ownership is taken before the callback runs, so onLoaded may destroy the
                    // advertisement and Release will find it in the list.
                    ads_.push_back(std::move(ad));
                    onLoaded(delivered, nullptr);
                });
}

void HeadlessAdNetwork::LoadInterstitial(
    const std::string& unitId, std::function<void(InterstitialAd*, const AdError*)> onLoaded) {
    Load<InterstitialAd>(AdKind::Interstitial, unitId, std::move(onLoaded));
}

void HeadlessAdNetwork::LoadRewarded(const std::string& unitId,
                                     std::function<void(RewardedAd*, const AdError*)> onLoaded) {
    Load<RewardedAd>(AdKind::Rewarded, unitId, std::move(onLoaded));
}

void HeadlessAdNetwork::StartShow(FullScreenAd& ad) {
    ad.shown_ = true;
    // The slot is filled before the presenter is called, so a presenter that ends the show from
    // within Present finds it there.
    onShow_ = &ad;
    Journal::Write(std::string("ad show ") + AdKindName(ad.kind()));
    Ref<FullScreenAd> target(ad);
    // The paid value is copied now; SetPaidValue affects later shows only.
    queue_.Post("ad paid event", 0, [target, value = paidValue_] {
        if (FullScreenAd* a = target.get()) a->OnAdPaid.Raise(value);
    });
    if (presenter_) presenter_->Present(ad);
}

// Requires an advertisement on show, which both callers check. The slot is emptied first, so a
// nested WatchToEnd or CloseEarly from Dismiss returns false.
void HeadlessAdNetwork::EndShow(bool watched) {
    FullScreenAd* ad = std::exchange(onShow_, nullptr);
    if (presenter_) presenter_->Dismiss(*ad);
    Ref<FullScreenAd> target(ad);
    if (ad->kind() == AdKind::Rewarded) {
        // The callback leaves the advertisement even when closed early, so whatever it captured is
        // not kept until Destroy.
        auto onReward = std::move(static_cast<RewardedAd*>(ad)->onReward_);
        static_cast<RewardedAd*>(ad)->onReward_ = nullptr;
        if (watched && onReward)
            queue_.Post("ad reward callback", 0,
                        [target, onReward = std::move(onReward), reward = reward_] {
                            // Destroying the advertisement before this is delivered forfeits the
                            // reward.
                            if (target) onReward(reward);
                        });
    }
    queue_.Post("ad closed event", 0, [target] {
        if (FullScreenAd* a = target.get()) a->OnAdFullScreenContentClosed.Raise();
    });
}

bool HeadlessAdNetwork::WatchToEnd() {
    if (!onShow_) return false;
    EndShow(true);
    return true;
}

bool HeadlessAdNetwork::CloseEarly() {
    if (!onShow_) return false;
    EndShow(false);
    return true;
}

void HeadlessAdNetwork::Release(FullScreenAd& ad) {
    Journal::Write(std::string("ad destroy ") + AdKindName(ad.kind()));
    // Destroying the advertisement on show frees the slot without going through EndShow, so
    // neither a reward nor a close event is posted.
    if (onShow_ == &ad) {
        onShow_ = nullptr;
        if (presenter_) presenter_->Dismiss(ad);
    }
    auto it = std::find_if(ads_.begin(), ads_.end(), [&](auto& p) { return p.get() == &ad; });
    if (it != ads_.end()) {
        released_.push_back(std::move(*it));
        ads_.erase(it);
    }
}

void HeadlessAdNetwork::FrameBegin(Engine& engine) {
    // Free before delivering: an advertisement destroyed by a callback in this frame's delivery
    // stays allocated until the next frame begins, after its handler has returned.
    released_.clear();
    queue_.DeliverDue(engine);
}

// ---- the facade ----------------------------------------------------------------------

void AdService::Initialize(std::function<void()> onComplete) {
    // The facade holds no state; each call looks up the current engine's network.
    HeadlessAdNetwork::Current().Initialize(std::move(onComplete));
}

void AdService::LoadInterstitial(const std::string& unitId,
                                 std::function<void(InterstitialAd*, const AdError*)> onLoaded) {
    HeadlessAdNetwork::Current().LoadInterstitial(unitId, std::move(onLoaded));
}

void AdService::LoadRewarded(const std::string& unitId,
                             std::function<void(RewardedAd*, const AdError*)> onLoaded) {
    HeadlessAdNetwork::Current().LoadRewarded(unitId, std::move(onLoaded));
}

}  // namespace sk
