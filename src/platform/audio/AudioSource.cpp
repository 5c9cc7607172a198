/*
 * Plays a clip through the audio backend while keeping its own idea of whether it still sounds.
 * Play and UnPause start it through Begin; Stop, Pause and disabling silence it through Halt. The
 * end of a clip played once is worked out from the unscaled clock, and Update then stops the
 * source.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioModule.h"
#include "platform/core/Time.h"
#include "platform/scene/Journal.h"

namespace sk {

SK_REGISTER_COMPONENT(AudioSource, 0);

namespace {

// NaN needs its own case because clamp would let it through.
float Volume01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

AudioBackend& Backend() {
    return Engine::Current().Module<AudioModule>().backend();
}

}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip) return;
    Begin(true);
}

void AudioSource::Begin(bool journal) {
    const AudioClip& c = *clip;
    paused_ = false;
    playing_ = true;
    // A negative length counts as 0. Started at 10.0, a 0.25 second clip ends at 10.25, whatever
    // the time scale.
    endTime_ = Time::unscaledTimeAsDouble() + double(std::max(c.length, 0.0f));
    Backend().StartSource(instanceId(), c, Volume01(volume), loop);
    if (journal) Journal::Write(isMusic ? "music play" : "sound " + c.ClipName());
}

void AudioSource::Stop() {
    Halt();
    paused_ = false;
    if (isMusic) Journal::Write("music stop");
}

void AudioSource::Halt() {
    if (!playing_) return;
    playing_ = false;
    // With no current engine or no audio module, only the flag is cleared.
    if (auto* m = Engine::TryCurrent() ? Engine::Current().FindModule<AudioModule>() : nullptr)
        m->backend().StopSource(instanceId());
}

void AudioSource::Pause() {
    // Asks the clock, so a clip that has run out cannot be paused and later resumed.
    if (!isPlaying()) return;
    Halt();
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_ || !isActiveAndEnabled() || !clip) return;
    Begin(false);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    // The product is clamped: volume 0.8 at scale 2 plays at 1, not 1.6.
    Backend().PlayOneShot(oneShot, Volume01(volume * volumeScale));
    Journal::Write("sound " + oneShot.ClipName());
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    return loop || Time::unscaledTimeAsDouble() < endTime_;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (playing_) Backend().SetSourceVolume(instanceId(), Volume01(volume));
}

void AudioSource::Awake() {
    // Play state is never authored.
    playing_ = false;
    paused_ = false;
}

void AudioSource::OnEnable() {
    // Once per source: enabling it again does not replay the clip.
    if (playOnAwake && !autoPlayed_) {
        autoPlayed_ = true;
        Play();
    }
}

void AudioSource::OnDisable() {
    // Silenced without a journal line: the source was switched off, not stopped.
    Halt();
    paused_ = false;
}

void AudioSource::Update() {
    // True once a clip played once passes its end time; a looping source never gets here.
    if (playing_ && !isPlaying()) Halt();
}

}  // namespace sk
