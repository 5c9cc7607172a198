/*
 * Both pops begin in TakeOver, which settles the end scale and stops the earlier tween, then store
 * their own tween in the shared running_ state.
 */
#include "stands/ScalePop.h"

#include "platform/core/Ref.h"

namespace sk {

Vector3 ScalePop::RestScale(const Transform& t) const {
    return running_->tween.IsActive() ? running_->rest : t.localScale;
}

Vector3 ScalePop::TakeOver(const Transform& t) {
    // Read before Kill, because RestScale depends on the old tween still being active.
    const Vector3 rest = RestScale(t);
    running_->tween.Kill();
    running_->rest = rest;
    return rest;
}

void ScalePop::FromZero(Transform& t, float seconds) {
    const Vector3 rest = TakeOver(t);
    t.localScale = Vector3::zero();
    running_->tween = Tweens::Scale(t, rest, seconds);
}

void ScalePop::Through(Transform& t, float factor, float upSeconds, float downSeconds) {
    const Vector3 rest = TakeOver(t);
    running_->tween =
        Tweens::Scale(t, rest * factor, upSeconds)
            .OnComplete([running = running_, target = Ref<Transform>(&t), rest, downSeconds] {
                // Storing the downward tween lets a repeat during it still find the rest scale.
                running->tween = Tweens::Scale(*target, rest, downSeconds);
            });
}

}  // namespace sk
