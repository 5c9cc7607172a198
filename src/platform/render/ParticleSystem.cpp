/*
 * Tracks the playback of an effect as flags and a start time, from which elapsed time is computed
 * on demand. Update clears playing_ once a non-looping effect has run its duration, after which
 * elapsed() reads 0.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/scene/Journal.h"

namespace sk {

SK_REGISTER_COMPONENT(ParticleSystem, 0);

void ParticleSystem::Play() {
    if (!gameObject().activeInHierarchy()) return;
    if (paused_) {
        // Moves the start so that the pause doesn't count: paused at 0.4 and resumed at 10 gives a
        // start of 9.6.
        startTime_ = Time::timeAsDouble() - double(pausedElapsed_);
        paused_ = false;
    } else {
        startTime_ = Time::timeAsDouble();
    }
    playing_ = true;
    Journal::Write("particle " + gameObject().path());
}

void ParticleSystem::Stop() {
    playing_ = false;
    paused_ = false;
}

void ParticleSystem::Pause() {
    if (!isPlaying()) return;
    // Read before paused_ is set, since elapsed() then returns this stored value.
    pausedElapsed_ = elapsed();
    playing_ = false;
    paused_ = true;
}

float ParticleSystem::elapsed() const {
    if (paused_) return pausedElapsed_;
    if (!playing_) return 0;
    return float(Time::timeAsDouble() - startTime_);
}

bool ParticleSystem::isPlaying() const {
    return playing_ && (loop || elapsed() < duration);
}

void ParticleSystem::Awake() {
    playing_ = false;
    paused_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake && !autoPlayed_) {
        autoPlayed_ = true;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    Stop();
}

void ParticleSystem::Update() {
    if (playing_ && !isPlaying()) playing_ = false;
}

}  // namespace sk
