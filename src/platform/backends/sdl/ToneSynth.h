// The tone a clip stands for, as samples: its waveform at its frequency for its
// length, with short fades against clicks.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"

namespace sk {

// Mono samples within -kToneAmplitude..kToneAmplitude. A one-shot decays over its
// length; a `sustained` tone (a looping source) keeps its level so the loop is even.
// Lengths are held within 0.02..30 s and frequencies within 20..16000 Hz.
constexpr float kToneAmplitude = 0.35f;
std::vector<float> SynthesiseClip(const AudioClip& clip, int sampleRate, bool sustained);

}  // namespace sk
