// An authored tween on its own object's transform: scale, move or turn to a fixed
// target, played and paused by game code or bound buttons (a pulsing arrow, a
// stand's working animation). Disabling or deactivating the object pauses it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tween.h"

namespace sk {

enum class TweenKind { Scale, Move, MoveLocal, Rotate };

class TweenAnimation : public Component {
    SK_TYPE(TweenAnimation)
public:
    TweenKind kind = TweenKind::Scale;
    // Absolute target (world position for Move, Euler angles for Rotate); the start
    // is the value the property had when the animation first played.
    Vector3 to = Vector3::one();
    float duration = 0.5f;
    Ease ease = Ease::OutQuad;
    bool useDefaultEase = true;  // Tweens::defaultEase instead of `ease`
    int loops = 1;               // -1: forever
    LoopType loopType = LoopType::Restart;
    bool autoPlay = false;   // plays on the first OnEnable
    bool isPlaying = false;  // status, for inspection

    // Starts the animation, or resumes it when paused.
    void Play();
    void Pause();

    const TweenHandle& tween() const { return tween_; }

    template <class V>
    void Reflect(V& v) {
        v.Field("kind", kind);
        v.Field("to", to);
        v.Field("duration", duration);
        v.Field("ease", ease);
        v.Field("useDefaultEase", useDefaultEase);
        v.Field("loops", loops);
        v.Field("loopType", loopType);
        v.Field("autoPlay", autoPlay);
        v.Field("isPlaying", isPlaying);
        v.Method("Play", &TweenAnimation::Play);
        v.Method("Pause", &TweenAnimation::Pause);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CaptureStart();
    void ResetToStart();

    TweenHandle tween_;
    bool autoPlayed_ = false;
    bool playOnEnable_ = false;  // playing when it was disabled, or asked to play meanwhile
    bool hasStart_ = false;
    Vector3 startPosition_, startLocalPosition_, startScale_;
    Quaternion startRotation_;
};

}  // namespace sk

SK_ENUM_NAMES(sk::TweenKind, "Scale", "Move", "MoveLocal", "Rotate");
