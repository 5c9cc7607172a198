// The app store's in-app review: first request a review flow, then launch it with the
// flow information the request returned. Each operation completes later, on the main
// loop, with an error code; the store alone decides whether a dialog appears.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/services/MainLoopQueue.h"

namespace sk {

enum class ReviewErrorCode {
    NoError,
    ServiceUnavailable,
    RequestFlowFailed,
    LaunchFlowFailed,
    InvalidFlowInfo,  // launch without the information of a successful request, or twice
};

// The store's handle for one review flow: returned by a successful request, used by
// one launch. The review service owns it.
class ReviewFlowInfo {
public:
    uint64_t id() const { return id_; }
    bool launched() const { return launched_; }

private:
    friend class HeadlessReviewStore;
    explicit ReviewFlowInfo(uint64_t id) : id_(id) {}
    uint64_t id_;
    bool launched_ = false;
};

// The game's client of the review service.
class ReviewService {
public:
    // onDone gets NoError and the flow information, or an error and nullptr.
    static void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewFlowInfo*)> onDone);
    static void LaunchReviewFlow(ReviewFlowInfo* info, std::function<void(ReviewErrorCode)> onDone);
};

// The simulated store of an engine, steered by tests and the scenario runner.
class HeadlessReviewStore : public EngineModule {
public:
    static HeadlessReviewStore& Current();

    // The next operation (request or launch) succeeds or fails; later ones succeed.
    void SetNextResult(bool ok) { nextOk_ = ok; }
    // Real seconds until an operation completes (0: the next frame).
    void SetLatency(float seconds) { latency_ = seconds; }
    size_t pendingCount() const { return queue_.pendingCount(); }

    void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewFlowInfo*)> onDone);
    void LaunchReviewFlow(ReviewFlowInfo* info, std::function<void(ReviewErrorCode)> onDone);

    void FrameBegin(Engine& engine) override { queue_.DeliverDue(engine); }

private:
    bool TakeNextResult();
    bool Owns(const ReviewFlowInfo* info) const;

    MainLoopQueue queue_;
    // Kept for the engine's life: a flow information is small, and game code may
    // still hold its pointer after the launch.
    std::vector<std::unique_ptr<ReviewFlowInfo>> infos_;
    uint64_t nextId_ = 0;
    float latency_ = 0;
    bool nextOk_ = true;
};

}  // namespace sk
