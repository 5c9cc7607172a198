// Where sounds go. Audio sources and one-shots call it; the desktop backend plays
// synthesised tones, the headless one is silent and only tracks which sources play.
#pragma once

#include <cstdint>
#include <map>

namespace sk {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Fire and forget; volume in 0..1.
    virtual void PlayOneShot(const AudioClip& clip, float volume) = 0;
    // Starts (or restarts) the source `sourceId` on `clip`, looping or once.
    virtual void StartSource(uint64_t sourceId, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void StopSource(uint64_t sourceId) = 0;
    virtual void SetSourceVolume(uint64_t sourceId, float volume) = 0;
};

class HeadlessAudioBackend : public AudioBackend {
public:
    void PlayOneShot(const AudioClip&, float) override { ++oneShots_; }
    void StartSource(uint64_t sourceId, const AudioClip&, float volume, bool) override {
        started_[sourceId] = volume;
    }
    void StopSource(uint64_t sourceId) override { started_.erase(sourceId); }
    void SetSourceVolume(uint64_t sourceId, float volume) override {
        if (auto it = started_.find(sourceId); it != started_.end()) it->second = volume;
    }

    // Whether the source was started and not stopped since (a source playing once is
    // stopped by its AudioSource when the clip ends).
    bool IsStarted(uint64_t sourceId) const { return started_.count(sourceId) != 0; }
    size_t startedCount() const { return started_.size(); }
    int oneShotCount() const { return oneShots_; }

private:
    std::map<uint64_t, float> started_;  // source id -> volume
    int oneShots_ = 0;
};

}  // namespace sk
