// Asks the app store's in-app review service for a review 145 seconds of scaled game
// time after its scene started: a review-flow request, then the launch of that flow.
// The store decides whether a dialog appears; nothing is stored.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/Review.h"

namespace sk {

class Review : public Component {
    SK_TYPE(Review)
public:
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
    }

private:
    Routine review();

    // Held from a successful request until the launch completes; owned by the service.
    ReviewFlowInfo* _playReviewInfo = nullptr;
};

}  // namespace sk
