// Sound through SDL2_mixer. The device is opened once per process; each engine gets
// a backend on it. Clips are synthesised from their waveform, frequency and length
// at first use. One-shots take any free effects channel, so they overlap; each
// playing source (the music among them) holds a channel of its own.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"

namespace sk {

class SdlAudioDevice {
public:
    static constexpr int kSourceChannels = 6;
    static constexpr int kEffectChannels = 16;

    // Opens the default output; nullptr, with one warning in the log, when there is
    // none (the game then runs silent).
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // The clip's sound; `sustained` ones (looping sources) have no decay, so that the
    // loop is even.
    Mix_Chunk* ChunkFor(const AudioClip& clip, bool sustained);
    int sampleRate() const { return rate_; }

private:
    SdlAudioDevice(int rate, int channels) : rate_(rate), channels_(channels) {}
    struct Sound {
        std::vector<int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };
    using Key = std::tuple<float, float, int, bool>;
    int rate_;
    int channels_;
    std::map<Key, std::unique_ptr<Sound>> sounds_;
};

class SdlAudioBackend : public AudioBackend {
public:
    explicit SdlAudioBackend(SdlAudioDevice& device) : device_(device) {}
    ~SdlAudioBackend() override;

    void PlayOneShot(const AudioClip& clip, float volume) override;
    void StartSource(uint64_t sourceId, const AudioClip& clip, float volume, bool loop) override;
    void StopSource(uint64_t sourceId) override;
    void SetSourceVolume(uint64_t sourceId, float volume) override;

private:
    int FreeSourceChannel();
    SdlAudioDevice& device_;
    struct Playing {
        int channel;
        uint64_t started;
    };
    std::map<uint64_t, Playing> sources_;
    uint64_t starts_ = 0;
};

}  // namespace sk
