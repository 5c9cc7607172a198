// Results of outside services waiting to reach game code. A posted call is delivered
// from a frame hook, never inside the call that posted it: at the earliest in the
// next frame, and not before its latency in real (unscaled) seconds has passed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sk {

class Engine;

class MainLoopQueue {
public:
    // Queues fn, due `latencySeconds` of real time from now (negative counts as 0).
    // `callback` names the call in the log line of a fault.
    void Post(std::string callback, float latencySeconds, std::function<void()> fn);

    // Runs every due call through the fault boundary, earliest due first, then in
    // posting order. Calls posted meanwhile wait for a later frame.
    void DeliverDue(Engine& engine);

    size_t pendingCount() const { return pending_.size(); }
    void Clear() { pending_.clear(); }

private:
    struct Entry {
        double due;
        int64_t postedFrame;
        uint64_t sequence;
        std::string callback;
        std::function<void()> fn;
    };
    std::vector<Entry> pending_;
    uint64_t nextSequence_ = 0;
};

}  // namespace sk
