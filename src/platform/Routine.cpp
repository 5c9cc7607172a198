/*
 * Turns each awaited object into a record in the promise: its kind plus a deadline, frame number
 * or predicate. Every overload resets the record first, so no predicate or deadline lingers from
 * an earlier wait.
 */
#include "platform/Routine.h"

#include "platform/Engine.h"

namespace sk {

using Suspend = Routine::promise_type::Suspend;

Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = {};
    wait.kind = RoutineWait::Kind::Scaled;
    // The deadline is absolute: at time 10.0, a wait of 2.5 seconds stores 12.5.
    wait.until = Engine::Current().time().time + double(w.seconds);
    return {};
}

Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {};
    wait.kind = RoutineWait::Kind::Realtime;
    wait.until = Engine::Current().time().unscaledTime + double(w.seconds);
    return {};
}

Suspend Routine::promise_type::await_transform(NextFrame) {
    wait = {};
    wait.kind = RoutineWait::Kind::Frame;
    // The frame the wait began in, not the one to resume in.
    wait.frame = Engine::Current().time().frameCount;
    return {};
}

Suspend Routine::promise_type::await_transform(WaitUntil w) {
    wait = {};
    wait.kind = RoutineWait::Kind::Until;
    wait.done = std::move(w.done);
    return {};
}

}  // namespace sk
