/*
 * Plays synthesised clips on SDL2_mixer channels. The device renders each distinct clip once and
 * keeps the samples, while a backend asks it for the chunk and chooses a channel. Sources hold
 * low-numbered channels recorded by id in sources_; one-shots run on the remaining ones and are
 * not tracked. A backend keeps only a reference to the device, so the device must outlive it.
 */
#include "platform/backends/sdl/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/backends/sdl/ToneSynth.h"
#include "platform/core/Log.h"

namespace sk {

namespace {

// Clamping comes first, so out-of-range volumes become silence or full level; 0.5 gives 64 of 128.
int MixVolume(float v) {
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no audio device, the game runs silent: ") + SDL_GetError());
        return nullptr;
    }
    // No format changes allowed: SDL converts, so the synthesised samples always
    // match the device.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        Log::Warning(std::string("no audio device, the game runs silent: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Sources get channels 0 to 5 and effects 6 to 21.
    Mix_AllocateChannels(kSourceChannels + kEffectChannels);
    // Channels below kSourceChannels are never taken by one-shots.
    Mix_ReserveChannels(kSourceChannels);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(44100, 2));
}

SdlAudioDevice::~SdlAudioDevice() {
    // Playback stops before the chunks are freed. The sample vectors go later still, when sounds_
    // itself is destroyed.
    Mix_HaltChannel(-1);
    for (auto& [key, sound] : sounds_)
        if (sound->chunk) Mix_FreeChunk(sound->chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClip& clip, bool sustained) {
    // The sustained flag is part of the key because the same clip has different samples when
    // looped.
    Key key{clip.frequency, clip.length, int(clip.waveform), sustained};
    auto& slot = sounds_[key];
    if (slot) return slot->chunk;
    slot = std::make_unique<Sound>();
    std::vector<float> mono = SynthesiseClip(clip, rate_, sustained);
    // Interleaves the mono signal: with two channels, mono sample 3 fills slots 6 and 7.
    slot->samples.resize(mono.size() * size_t(channels_));
    for (size_t i = 0; i < mono.size(); ++i)
        for (int c = 0; c < channels_; ++c)
            slot->samples[i * size_t(channels_) + size_t(c)] =
                int16_t(std::lround(mono[i] * 32767));
    // The chunk points into the vector without copying it, so samples must not be resized from
    // here on.
    slot->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot->samples.data()),
                                    Uint32(slot->samples.size() * sizeof(int16_t)));
    return slot->chunk;
}

SdlAudioBackend::~SdlAudioBackend() {
    for (auto& [id, p] : sources_) Mix_HaltChannel(p.channel);
}

void SdlAudioBackend::PlayOneShot(const AudioClip& clip, float volume) {
    Mix_Chunk* chunk = device_.ChunkFor(clip, false);
    if (!chunk) return;
    // Channel -1 asks for a free unreserved channel. Volume stays with a channel, so it is set
    // again on every play.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) return;  // every effects channel busy: this one is dropped
    Mix_Volume(channel, MixVolume(volume));
}

int SdlAudioBackend::FreeSourceChannel() {
    // Occupancy is read from sources_, not from the mixer: a source that has played to its end
    // keeps its channel until it is stopped or displaced.
    for (int ch = 0; ch < SdlAudioDevice::kSourceChannels; ++ch) {
        bool taken = std::any_of(sources_.begin(), sources_.end(),
                                 [ch](const auto& s) { return s.second.channel == ch; });
        if (!taken) return ch;
    }
    // All held: the source started longest ago gives its channel up.
    auto oldest = std::min_element(
        sources_.begin(), sources_.end(),
        [](const auto& a, const auto& b) { return a.second.started < b.second.started; });
    int ch = oldest->second.channel;
    Mix_HaltChannel(ch);
    sources_.erase(oldest);
    return ch;
}

void SdlAudioBackend::StartSource(uint64_t sourceId, const AudioClip& clip, float volume,
                                  bool loop) {
    Mix_Chunk* chunk = device_.ChunkFor(clip, loop);
    if (!chunk) return;
    int channel;
    if (auto it = sources_.find(sourceId); it != sources_.end()) {
        channel = it->second.channel;
        Mix_HaltChannel(channel);
    } else {
        channel = FreeSourceChannel();
    }
    // A restart keeps its channel but takes a new start number. If sources numbered 1 to 6 hold
    // all channels and the first restarts as 7, number 2 is the next to be displaced.
    sources_[sourceId] = {channel, ++starts_};
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlAudioBackend::StopSource(uint64_t sourceId) {
    auto it = sources_.find(sourceId);
    if (it == sources_.end()) return;
    Mix_HaltChannel(it->second.channel);
    sources_.erase(it);
}

void SdlAudioBackend::SetSourceVolume(uint64_t sourceId, float volume) {
    // A displaced source is no longer in the map, so its late volume changes cannot touch the
    // channel's new holder.
    if (auto it = sources_.find(sourceId); it != sources_.end())
        Mix_Volume(it->second.channel, MixVolume(volume));
}

}  // namespace sk
