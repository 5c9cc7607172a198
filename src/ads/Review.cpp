#include "ads/Review.h"

#include <memory>

#include "platform/core/Log.h"

namespace sk {

namespace {

constexpr float kReviewDelaySeconds = 145.0f;

// The completion of one review-service operation, shared between the routine and the
// service's callback, which may arrive after the routine has ended with its object.
struct Completion {
    bool done = false;
    ReviewErrorCode code = ReviewErrorCode::NoError;
    ReviewFlowInfo* info = nullptr;
};

// The operations are started outside the routine's body, so that the callbacks
// capture only the shared completion, never a local of the coroutine frame.
std::shared_ptr<Completion> RequestFlow() {
    auto done = std::make_shared<Completion>();
    ReviewService::RequestReviewFlow([done](ReviewErrorCode code, ReviewFlowInfo* info) {
        done->done = true;
        done->code = code;
        done->info = info;
    });
    return done;
}

std::shared_ptr<Completion> LaunchFlow(ReviewFlowInfo* info) {
    auto done = std::make_shared<Completion>();
    ReviewService::LaunchReviewFlow(info, [done](ReviewErrorCode code) {
        done->done = true;
        done->code = code;
    });
    return done;
}

WaitUntil Completed(std::shared_ptr<Completion> c) {
    return WaitUntil{[c = std::move(c)] { return c->done; }};
}

}  // namespace

void Review::Start() {
    StartCoroutine(review());
}

Routine Review::review() {
    co_await WaitForSeconds{kReviewDelaySeconds};

    std::shared_ptr<Completion> request = RequestFlow();
    co_await Completed(request);
    if (request->code != ReviewErrorCode::NoError) co_return;

    _playReviewInfo = request->info;
    std::shared_ptr<Completion> launch = LaunchFlow(_playReviewInfo);
    co_await Completed(launch);
    // Whether the launch failed or a dialog appeared, the game is not told more.
    Log::Info("launch completed");
    _playReviewInfo = nullptr;
}

SK_REGISTER_COMPONENT(Review, 80);

}  // namespace sk
