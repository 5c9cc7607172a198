/*
 * Static shortcuts to the clock values of whichever engine is current at the call. The plain time
 * calls narrow a stored double to float; the AsDouble ones keep its full precision.
 */
#include "platform/Time.h"

#include "platform/Engine.h"

namespace sk {

float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::time() { return float(Engine::Current().time().time); }
float Time::unscaledTime() { return float(Engine::Current().time().unscaledTime); }
double Time::timeAsDouble() { return Engine::Current().time().time; }
double Time::unscaledTimeAsDouble() { return Engine::Current().time().unscaledTime; }
int64_t Time::frameCount() { return Engine::Current().time().frameCount; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// A negative scale is stored as 0: -1 becomes 0, while 0.5 stays 0.5.
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = scale < 0 ? 0 : scale; }

}  // namespace sk
