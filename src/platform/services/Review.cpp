/*
 * Simulates a store's review flow: a request creates a handle, a launch uses it up. Both decide
 * their outcome at the call and post only the callback to the queue, which FrameBegin delivers.
 */
#include "platform/services/Review.h"

#include <algorithm>
#include <utility>

#include "platform/scene/Journal.h"

namespace sk {

HeadlessReviewStore& HeadlessReviewStore::Current() {
    return Engine::Current().Module<HeadlessReviewStore>();
}

bool HeadlessReviewStore::TakeNextResult() {
    // Reading the steered result also resets it to success, so one failure affects one operation.
    return std::exchange(nextOk_, true);
}

bool HeadlessReviewStore::Owns(const ReviewFlowInfo* info) const {
    // Compares addresses only, so an unknown pointer is never dereferenced.
    return info &&
           std::any_of(infos_.begin(), infos_.end(), [&](auto& p) { return p.get() == info; });
}

void HeadlessReviewStore::RequestReviewFlow(
    std::function<void(ReviewErrorCode, ReviewFlowInfo*)> onDone) {
    Journal::Write("review request");
    ReviewFlowInfo* info = nullptr;
    ReviewErrorCode code = ReviewErrorCode::RequestFlowFailed;
    if (TakeNextResult()) {
        // The constructor is private, so make_unique cannot call it. The handle stays at its
        // address when the vector grows.
        infos_.push_back(std::unique_ptr<ReviewFlowInfo>(new ReviewFlowInfo(++nextId_)));
        info = infos_.back().get();
        code = ReviewErrorCode::NoError;
    }
    queue_.Post("review request callback", latency_, [code, info, onDone = std::move(onDone)] {
        if (onDone) onDone(code, info);
    });
}

void HeadlessReviewStore::LaunchReviewFlow(ReviewFlowInfo* info,
                                           std::function<void(ReviewErrorCode)> onDone) {
    Journal::Write("review launch");
    ReviewErrorCode code = ReviewErrorCode::NoError;
    // Owns must be tested first; it guards the read of launched_ against null and foreign
    // pointers.
    if (!Owns(info) || info->launched_)
        code = ReviewErrorCode::InvalidFlowInfo;
    else
        info->launched_ = true;
    // A steered failure is spent even when the launch already failed for its argument.
    if (!TakeNextResult() && code == ReviewErrorCode::NoError)
        code = ReviewErrorCode::LaunchFlowFailed;
    queue_.Post("review launch callback", latency_, [code, onDone = std::move(onDone)] {
        if (onDone) onDone(code);
    });
}

void ReviewService::RequestReviewFlow(
    std::function<void(ReviewErrorCode, ReviewFlowInfo*)> onDone) {
    HeadlessReviewStore::Current().RequestReviewFlow(std::move(onDone));
}

void ReviewService::LaunchReviewFlow(ReviewFlowInfo* info,
                                     std::function<void(ReviewErrorCode)> onDone) {
    HeadlessReviewStore::Current().LaunchReviewFlow(info, std::move(onDone));
}

}  // namespace sk
