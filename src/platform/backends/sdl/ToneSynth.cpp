/*
 * Renders a clip in one pass: a running phase picks the point on the waveform, an envelope shapes
 * it and kToneAmplitude scales it. No state survives a call and the noise seed is fixed, so equal
 * arguments give equal samples.
 */
#include "platform/backends/sdl/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Math.h"

namespace sk {

std::vector<float> SynthesiseClip(const AudioClip& clip, int sampleRate, bool sustained) {
    // Non-finite values are replaced first, since clamping would let NaN through.
    float length = std::clamp(std::isfinite(clip.length) ? clip.length : 0.0f, 0.02f, 30.0f);
    float freq =
        std::clamp(std::isfinite(clip.frequency) ? clip.frequency : 440.0f, 20.0f, 16000.0f);
    size_t n = size_t(length * float(sampleRate));
    std::vector<float> out(n);
    uint32_t noise = 0x12345678u;
    double phase = 0;
    double step = double(freq) / double(sampleRate);
    float fade = 0.005f * float(sampleRate);  // 5 ms at both ends against clicks
    for (size_t i = 0; i < n; ++i) {
        float x = 0;
        float p = float(phase - std::floor(phase));
        switch (clip.waveform) {
            case Waveform::Sine:
                x = std::sin(2 * kPi * p);
                break;
            case Waveform::Square:
                x = p < 0.5f ? 0.6f : -0.6f;
                break;
            case Waveform::Triangle:
                x = 4 * std::fabs(p - 0.5f) - 1;
                break;
            case Waveform::Noise:
                noise = noise * 1664525u + 1013904223u;
                // The top 24 bits fit a float exactly and map to -1 up to just below 1.
                x = float(noise >> 8) / float(1u << 24) * 2 - 1;
                break;
        }
        phase += step;
        float t = float(i) / float(n);
        // A one-shot falls to about 5% of its level by the end (e to the power -3).
        float env = sustained ? 1.0f : std::exp(-3.0f * t);
        // The first and last samples are zero, so a loop joins at silence.
        env *= std::min({1.0f, float(i) / fade, float(n - 1 - i) / fade});
        out[i] = x * env * kToneAmplitude;
    }
    return out;
}

}  // namespace sk
