// A sound. There are no sample files: a clip is a tone the desktop backend
// synthesises from its waveform, frequency and length. Its name is what the
// journal records when it plays.
#pragma once

#include <string>

#include "platform/core/Asset.h"

namespace sk {

enum class Waveform { Sine, Square, Triangle, Noise };

class AudioClip : public Asset {
    SK_TYPE(AudioClip)
public:
    std::string name;          // empty: the last segment of the asset path
    float length = 0.25f;      // seconds
    float frequency = 440.0f;  // Hz
    Waveform waveform = Waveform::Sine;

    // The name used in journal lines.
    std::string ClipName() const;

    template <class V>
    void Reflect(V& v) {
        Asset::Reflect(v);
        v.Field("name", name);
        v.Field("length", length);
        v.Field("frequency", frequency);
        v.Field("waveform", waveform);
    }
};

}  // namespace sk

SK_ENUM_NAMES(sk::Waveform, "Sine", "Square", "Triangle", "Noise");
