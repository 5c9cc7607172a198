// A sound emitter on an object: plays its clip once or looping, or fires one-shots of
// any clip. The music source (isMusic) records "music play" / "music stop" in the
// journal; every other sound records "sound <clip name>".
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sk {

class AudioSource : public Component {
    SK_TYPE(AudioSource)
public:
    Ref<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool isMusic = false;

    // Plays the clip from the start. Does nothing without a clip or while the source
    // is disabled or its object inactive.
    void Play();
    void Stop();
    // Silences the source until UnPause, which starts the clip again.
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    // A source playing once stops by itself after the clip's length of real time.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    void SetVolume(float v);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("clip", clip);
        v.Field("volume", volume);
        v.Field("loop", loop);
        v.Field("playOnAwake", playOnAwake);
        v.Field("isMusic", isMusic);
        // State, for reading by scripts.
        v.Field("isPlaying", playing_);
        v.Method("Play", &AudioSource::Play);
        v.Method("Stop", &AudioSource::Stop);
        v.Method("Pause", &AudioSource::Pause);
        v.Method("UnPause", &AudioSource::UnPause);
    }

private:
    void Begin(bool journal);
    void Halt();
    bool playing_ = false;
    bool paused_ = false;
    bool autoPlayed_ = false;
    double endTime_ = 0;  // unscaled; for a source playing once
};

}  // namespace sk
