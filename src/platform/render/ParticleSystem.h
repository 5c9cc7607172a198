// A particle effect: played for `duration` seconds of scaled game time (or until
// stopped, when looping). Playing records "particle <object path>" in the journal;
// the desktop drawer shows a burst in `color` while it plays.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace sk {

class ParticleSystem : public Component {
    SK_TYPE(ParticleSystem)
public:
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    Color color;

    // Restarts the effect (resumes it when paused). Does nothing while the object is
    // inactive, as an inactive effect shows nothing.
    void Play();
    void Stop();
    void Pause();
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Scaled seconds since the effect started, excluding paused time.
    float elapsed() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("duration", duration);
        v.Field("loop", loop);
        v.Field("playOnAwake", playOnAwake);
        v.Field("color", color);
        // State, for reading by scripts.
        v.Field("isPlaying", playing_);
        v.Method("Play", &ParticleSystem::Play);
        v.Method("Stop", &ParticleSystem::Stop);
        v.Method("Pause", &ParticleSystem::Pause);
    }

private:
    bool playing_ = false;
    bool paused_ = false;
    bool autoPlayed_ = false;
    double startTime_ = 0;  // scaled
    float pausedElapsed_ = 0;
};

}  // namespace sk
