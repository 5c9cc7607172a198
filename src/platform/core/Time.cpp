/*
 * Passes each call on to the TimeState of the current ObjectHost and keeps no state of its own.
 */
#include "platform/core/Time.h"

#include "platform/core/ObjectHost.h"

namespace sk {

float Time::deltaTime() { return ObjectHost::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return ObjectHost::Current().time().unscaledDeltaTime; }
// Narrowed to float, which loses precision as time grows: from 131072 s (about 36 hours) the step
// is 1/64 s. timeAsDouble() keeps it.
float Time::time() { return float(ObjectHost::Current().time().time); }
float Time::unscaledTime() { return float(ObjectHost::Current().time().unscaledTime); }
double Time::timeAsDouble() { return ObjectHost::Current().time().time; }
double Time::unscaledTimeAsDouble() { return ObjectHost::Current().time().unscaledTime; }
int64_t Time::frameCount() { return ObjectHost::Current().time().frameCount; }
float Time::timeScale() { return ObjectHost::Current().time().timeScale; }
void Time::SetTimeScale(float scale) {
    ObjectHost::Current().time().timeScale = scale < 0 ? 0 : scale;
}

}  // namespace sk
