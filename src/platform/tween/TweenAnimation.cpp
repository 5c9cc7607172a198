/*
 * Plays one tween on the component's own transform and ties it to enabling, disabling and
 * destruction. Play resumes a live tween or builds a new one, and a request that can't run yet
 * waits in playOnEnable_ for OnEnable. The start values of the first run are kept, so replays
 * begin from the same place.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace sk {

SK_REGISTER_COMPONENT(TweenAnimation, 0);

void TweenAnimation::Awake() {
    // A clone copies the status field but not the running tween.
    isPlaying = false;
}

void TweenAnimation::OnEnable() {
    // Autoplay fires on the first enable only; later ones play just what OnDisable or a deferred
    // Play left waiting.
    if (autoPlay && !autoPlayed_) {
        autoPlayed_ = true;
        playOnEnable_ = true;
    }
    if (playOnEnable_) {
        // Cleared before the call, since Play sets it again when it has to defer.
        playOnEnable_ = false;
        Play();
    }
}

void TweenAnimation::OnDisable() {
    // A finished or paused tween is not armed here, so enabling won't restart it.
    if (!isPlaying) return;
    tween_.Pause();
    isPlaying = false;
    playOnEnable_ = true;
}

void TweenAnimation::OnDestroy() {
    tween_.Kill();
    isPlaying = false;
    playOnEnable_ = false;
}

void TweenAnimation::Play() {
    if (!enabled() || !gameObject().activeInHierarchy()) {
        // Starts once the object is shown again.
        playOnEnable_ = true;
        return;
    }
    if (tween_.IsActive()) {
        tween_.Play();
        isPlaying = true;
        return;
    }
    // The factories read the start value at creation, so the reset comes first: a scale from 1 to
    // 2 replays from 1, not from 2 to 2.
    if (hasStart_)
        ResetToStart();
    else
        CaptureStart();
    Transform& t = transform();
    switch (kind) {
        case TweenKind::Scale:
            tween_ = Tweens::Scale(t, to, duration);
            break;
        case TweenKind::Move:
            tween_ = Tweens::Move(t, to, duration);
            break;
        case TweenKind::MoveLocal:
            tween_ = Tweens::MoveLocal(t, to, duration);
            break;
        case TweenKind::Rotate:
            tween_ = Tweens::Rotate(t, to, duration);
            break;
    }
    tween_.SetLoops(loops, loopType);
    if (!useDefaultEase) tween_.SetEase(ease);
    tween_.OnComplete([self = Ref<TweenAnimation>(this)] {
        if (TweenAnimation* a = self.get()) a->isPlaying = false;
    });
    isPlaying = true;
}

void TweenAnimation::Pause() {
    playOnEnable_ = false;
    tween_.Pause();
    isPlaying = false;
}

// Takes all four values, so a later change of kind still finds its start.
void TweenAnimation::CaptureStart() {
    Transform& t = transform();
    startPosition_ = t.position();
    startLocalPosition_ = t.localPosition;
    startScale_ = t.localScale;
    startRotation_ = t.rotation();
    hasStart_ = true;
}

void TweenAnimation::ResetToStart() {
    // A replay after the end runs from the first start again.
    Transform& t = transform();
    switch (kind) {
        case TweenKind::Scale:
            t.localScale = startScale_;
            break;
        case TweenKind::Move:
            t.SetPosition(startPosition_);
            break;
        case TweenKind::MoveLocal:
            t.localPosition = startLocalPosition_;
            break;
        case TweenKind::Rotate:
            t.SetRotation(startRotation_);
            break;
    }
}

}  // namespace sk
