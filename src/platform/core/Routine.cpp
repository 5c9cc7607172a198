/*
 * Translates each thing a routine can co_await into a wait record on its promise, then suspends.
 * Timed waits become absolute deadlines on the host's clocks, so they need a running host: at time
 * 10, waiting 2 seconds stores 12.
 */
#include "platform/core/Routine.h"

#include "platform/core/ObjectHost.h"

namespace sk {

using Suspend = Routine::promise_type::Suspend;

Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    // Resetting first drops whatever the previous wait left behind, such as its done predicate.
    wait = {};
    wait.kind = RoutineWait::Kind::Scaled;
    wait.until = ObjectHost::Current().time().time + double(w.seconds);
    return {};
}

Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {};
    wait.kind = RoutineWait::Kind::Realtime;
    wait.until = ObjectHost::Current().time().unscaledTime + double(w.seconds);
    return {};
}

Suspend Routine::promise_type::await_transform(NextFrame) {
    wait = {};
    wait.kind = RoutineWait::Kind::Frame;
    // Records the frame in which the wait began, not the one to resume in.
    wait.frame = ObjectHost::Current().time().frameCount;
    return {};
}

Suspend Routine::promise_type::await_transform(WaitUntil w) {
    wait = {};
    wait.kind = RoutineWait::Kind::Until;
    wait.done = std::move(w.done);
    return {};
}

}  // namespace sk
