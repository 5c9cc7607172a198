/*
 * Holds posted calls and runs them in a later frame. Post stamps each call with its due time,
 * frame and sequence number; DeliverDue compares these with the engine's clock.
 */
#include "platform/services/MainLoopQueue.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Guard.h"
#include "platform/scene/Engine.h"

namespace sk {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void MainLoopQueue::Post(std::string callback, float latencySeconds, std::function<void()> fn) {
    const TimeState& time = Engine::Current().time();
    double latency = latencySeconds > 0 ? double(latencySeconds) : 0.0;
    pending_.push_back(Entry{time.unscaledTime + latency, time.frameCount, ++nextSequence_,
                             std::move(callback), std::move(fn)});
}

void MainLoopQueue::DeliverDue(Engine& engine) {
    const TimeState& time = engine.time();
    // A call posted in frame 10 with latency 0 is due at once but waits for frame 11.
    auto notDue = [&](const Entry& e) {
        return e.postedFrame >= time.frameCount || time.unscaledTime + kTimeEpsilon < e.due;
    };
    auto firstDue = std::stable_partition(pending_.begin(), pending_.end(), notDue);
    if (firstDue == pending_.end()) return;
    // Due calls leave pending_ before any runs, because a callback may Post and reallocate that
    // vector.
    std::vector<Entry> due(std::make_move_iterator(firstDue),
                           std::make_move_iterator(pending_.end()));
    pending_.erase(firstDue, pending_.end());
    std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    for (auto& e : due) Guarded(e.callback, nullptr, e.fn);
}

}  // namespace sk
