// Full-screen advertisements: the facade through which the game starts the service
// and loads advertisements by unit identifier, the advertisement objects it shows and
// destroys, and the simulated network behind them, which tests and the scenario
// runner steer. Load results, rewards, paid amounts and closes reach game code on the
// main loop, from a frame hook, never inside the call that caused them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/scene/Engine.h"
#include "platform/services/MainLoopQueue.h"

namespace sk {

enum class AdKind { Interstitial, Rewarded };

// "interstitial" or "rewarded", as the journal writes them.
const char* AdKindName(AdKind kind);

// Why a load failed.
struct AdError {
    static constexpr int kInvalidRequest = 1;
    static constexpr int kNetworkError = 2;
    static constexpr int kNoFill = 3;

    int code = 0;
    std::string message;
    // "No fill (code 3)"
    std::string ToString() const;
};

// The amount an advertisement earned when it was shown.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
};

// What a rewarded advertisement pays when it was watched to the end.
struct Reward {
    std::string type;
    double amount = 0;
};

class HeadlessAdNetwork;

// An advertisement loaded for one unit. The network owns it; it stays valid until
// Destroy (a Ref to it reads empty from then on). It can be shown once.
class FullScreenAd : public Object {
public:
    AdKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    // Loaded, not yet shown and not destroyed.
    bool CanShowAd() const;
    bool shown() const { return shown_; }
    void Destroy();
    std::string GetResponseInfo() const;
    std::string DescribeForLog() const override;

    // Raised in the frame after the show starts.
    Event<AdValue> OnAdPaid;
    // Raised when the advertisement on show was closed, after any reward.
    Event<> OnAdFullScreenContentClosed;

protected:
    FullScreenAd(HeadlessAdNetwork& network, AdKind kind, std::string unitId, uint64_t responseId);
    bool BeginShow();

    HeadlessAdNetwork& network_;

private:
    friend class HeadlessAdNetwork;
    AdKind kind_;
    std::string unitId_;
    uint64_t responseId_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialAd final : public FullScreenAd {
public:
    void Show();

private:
    friend class HeadlessAdNetwork;
    InterstitialAd(HeadlessAdNetwork& network, std::string unitId, uint64_t responseId)
        : FullScreenAd(network, AdKind::Interstitial, std::move(unitId), responseId) {}
};

class RewardedAd final : public FullScreenAd {
public:
    // onReward runs when the player watched to the end, before the close event.
    void Show(std::function<void(Reward)> onReward);

private:
    friend class HeadlessAdNetwork;
    RewardedAd(HeadlessAdNetwork& network, std::string unitId, uint64_t responseId)
        : FullScreenAd(network, AdKind::Rewarded, std::move(unitId), responseId) {}
    std::function<void(Reward)> onReward_;
};

// Puts the advertisement on show in front of the player and ends the show through
// HeadlessAdNetwork::WatchToEnd or CloseEarly. Without a presenter (headless) an
// advertisement stays on show until a test or the scenario runner ends it.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    virtual void Present(FullScreenAd& ad) = 0;
    // The show ended (closed or destroyed); the presenter takes its overlay away.
    virtual void Dismiss(FullScreenAd& ad) = 0;
};

// The simulated advertising network of an engine: whether requests of each kind fill
// and after how many real seconds, the paid value and reward, the advertisement on
// show. It owns every advertisement it delivered until that one is destroyed.
class HeadlessAdNetwork : public EngineModule {
public:
    HeadlessAdNetwork();
    ~HeadlessAdNetwork() override;

    // The network of the current engine (created on first use).
    static HeadlessAdNetwork& Current();

    // ---- steering ----
    // Requests of `kind` made from now on fill (or fail with "No fill") after
    // latencySeconds of real time. Default: every request fills at the next frame.
    void SetFill(AdKind kind, bool fill, float latencySeconds = 0);
    void SetPaidValue(AdValue value) { paidValue_ = std::move(value); }
    void SetReward(Reward reward) { reward_ = std::move(reward); }
    void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }
    // The advertisement on show, or nullptr.
    FullScreenAd* AdOnShow() const { return onShow_; }
    // Ends the show as watched: a rewarded advertisement pays its reward, then the
    // close event follows. False when nothing is on show.
    bool WatchToEnd();
    // Ends the show without a reward. False when nothing is on show.
    bool CloseEarly();

    // ---- inspection ----
    bool initialized() const { return initialized_; }
    size_t pendingCount() const { return queue_.pendingCount(); }
    // Delivered and not destroyed.
    size_t liveAdCount() const { return ads_.size(); }

    // ---- the service side, used by AdService ----
    void Initialize(std::function<void()> onComplete);
    void LoadInterstitial(const std::string& unitId,
                          std::function<void(InterstitialAd*, const AdError*)> onLoaded);
    void LoadRewarded(const std::string& unitId,
                      std::function<void(RewardedAd*, const AdError*)> onLoaded);

    void FrameBegin(Engine& engine) override;

private:
    friend class FullScreenAd;
    friend class InterstitialAd;
    friend class RewardedAd;

    struct Fill {
        bool fill = true;
        float latency = 0;
    };

    Fill& FillOf(AdKind kind) {
        return kind == AdKind::Interstitial ? interstitialFill_ : rewardedFill_;
    }
    // The error a request made now ends with, or code 0 when it fills.
    AdError Outcome(AdKind kind, const std::string& unitId);
    template <class Ad>
    void Load(AdKind kind, const std::string& unitId,
              std::function<void(Ad*, const AdError*)> onLoaded);
    void StartShow(FullScreenAd& ad);
    void EndShow(bool watched);
    void Release(FullScreenAd& ad);

    MainLoopQueue queue_;
    std::vector<std::unique_ptr<FullScreenAd>> ads_;
    // Destroyed advertisements, freed at the next frame so that a handler may destroy
    // the advertisement whose event it is running in.
    std::vector<std::unique_ptr<FullScreenAd>> released_;
    FullScreenAd* onShow_ = nullptr;
    AdPresenter* presenter_ = nullptr;
    Fill interstitialFill_;
    Fill rewardedFill_;
    AdValue paidValue_{10000, "USD"};
    Reward reward_{"Reward", 1};
    uint64_t nextResponseId_ = 0;
    bool initialized_ = false;
};

// The game's front to the advertising service.
class AdService {
public:
    // Starts the service; onComplete runs on the main loop in a later frame. Loads
    // may be requested before it completes.
    static void Initialize(std::function<void()> onComplete);
    // Exactly one of the two arguments of onLoaded is set.
    static void LoadInterstitial(const std::string& unitId,
                                 std::function<void(InterstitialAd*, const AdError*)> onLoaded);
    static void LoadRewarded(const std::string& unitId,
                             std::function<void(RewardedAd*, const AdError*)> onLoaded);
};

}  // namespace sk
