// A scale pop of one object that leaves it at the scale it had before the pop. A pop
// started while an earlier one of the same object still runs takes over from it and
// ends at the scale that earlier pop ends at, so quick repeats never leave the object
// at a mid-pop size.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace sk {

class ScalePop {
public:
    // The scale a pop started now ends at: the running pop's end, else the current one.
    Vector3 RestScale(const Transform& t) const;
    // From scale zero back to the rest scale over `seconds`.
    void FromZero(Transform& t, float seconds);
    // Up to `factor` times the rest scale over `upSeconds`, then back over `downSeconds`.
    void Through(Transform& t, float factor, float upSeconds, float downSeconds);

private:
    struct Running {
        TweenHandle tween;
        Vector3 rest;
    };
    // Shared with the completion of the pop's first tween, which hands its second
    // tween over.
    std::shared_ptr<Running> running_ = std::make_shared<Running>();

    // Stops the running pop and remembers the rest scale of the one that follows.
    Vector3 TakeOver(const Transform& t);
};

}  // namespace sk
