// The tones the desktop plays for clips.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "platform/backends/sdl/ToneSynth.h"

namespace sk {
namespace {

// Synthesises short clips into samples at 44100 a second and checks their length, loudness and
// fades.
constexpr int kRate = 44100;

// Sums the squares over the half-open range [from, to). The sum is not divided by the length, so
// only ranges of equal size can be compared.
float Energy(const std::vector<float>& s, size_t from, size_t to) {
    float e = 0;
    for (size_t i = from; i < to; ++i) e += s[i] * s[i];
    return e;
}

std::vector<float> Tone(Waveform w, float frequency, float length, bool sustained) {
    AudioClip c;
    c.waveform = w;
    c.frequency = frequency;
    c.length = length;
    return SynthesiseClip(c, kRate, sustained);
}

TEST(ToneTest, EveryWaveformLastsItsLengthWithinRangeAndOneShotsFade) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Noise}) {
        SCOPED_TRACE(int(w));
        auto shot = Tone(w, 440, 0.5f, false);
        auto held = Tone(w, 440, 0.5f, true);
        ASSERT_EQ(shot.size(), size_t(kRate / 2));
        for (float x : shot) ASSERT_LE(std::fabs(x), kToneAmplitude + 1e-6f);
        // A tenth of the 22050 samples is 2205. The second and ninth tenths are compared because
        // they lie clear of both ends, where even a held tone goes to silence.
        size_t tenth = shot.size() / 10;
        EXPECT_GT(Energy(shot, tenth, 2 * tenth), 0);
        // A one-shot dies away; a held tone keeps its level to the end.
        EXPECT_LT(Energy(shot, 8 * tenth, 9 * tenth), 0.3f * Energy(shot, tenth, 2 * tenth));
        EXPECT_GT(Energy(held, 8 * tenth, 9 * tenth), 0.7f * Energy(held, tenth, 2 * tenth));
        // Both ends start and stop at silence: no click.
        EXPECT_LT(std::fabs(shot.front()), 1e-3f);
        EXPECT_LT(std::fabs(held.back()), 1e-2f);
    }
}

TEST(ToneTest, OtherFrequenciesSoundOtherwise) {
    auto a = Tone(Waveform::Sine, 440, 0.2f, true);
    auto b = Tone(Waveform::Sine, 660, 0.2f, true);
    ASSERT_EQ(a.size(), b.size());
    float diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff += std::fabs(a[i] - b[i]);
    // Compares the average difference per sample, so the limit does not depend on the clip's
    // length.
    EXPECT_GT(diff / float(a.size()), 0.05f);
}

TEST(ToneTest, AuthoredNonsenseIsHeldToAShortAudibleTone) {
    auto tiny = Tone(Waveform::Sine, NAN, 0, false);
    // A length of 0 is raised to 0.02 s, or 882 samples, and the NaN frequency must not upset
    // that. At the other end, 1e9 s is cut to 30 s, or 1323000 samples.
    EXPECT_EQ(tiny.size(), size_t(0.02f * kRate));
    auto huge = Tone(Waveform::Square, 1e9f, 1e9f, false);
    EXPECT_EQ(huge.size(), size_t(30.0f * kRate));
}

}  // namespace
}  // namespace sk
