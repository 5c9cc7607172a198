// Frame time: scaled and unscaled deltas, elapsed times, the frame count and the
// global time scale.
#pragma once

#include <cstdint>

namespace sk {

struct TimeState {
    double time = 0;           // scaled seconds since start
    double unscaledTime = 0;   // real seconds since start
    float deltaTime = 0;       // scaled seconds of this frame
    float unscaledDeltaTime = 0;
    int64_t frameCount = 0;
    float timeScale = 1.0f;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static int64_t frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
};

}  // namespace sk
