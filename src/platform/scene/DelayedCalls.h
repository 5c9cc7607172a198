// The delayed calls (Invoke) of one engine: each runs once when its time comes, in
// due order, unless its owner cancels it or is destroyed first. The calls wait in a
// heap on their due time, and each owner keeps the list of its own, so a frame costs
// what is due and an owner's end costs what it owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Time.h"

namespace sk {

class Component;

class DelayedCalls {
public:
    explicit DelayedCalls(const TimeState& time) : time_(time) {}
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;

    void Add(Component& owner, std::function<void()> fn, float seconds);
    // Cancels the owner's calls that are not yet due.
    void Cancel(Component& owner);
    // The owner is going away: none of its calls runs, not even one due this frame.
    void Drop(Component& owner);
    // Runs the calls due by now (those added meanwhile wait for a later frame).
    void RunDue();
    void Clear();
    size_t count() const { return live_; }

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Call {
        uint64_t order = 0;  // 0: a free slot
        double at = 0;
        Component* owner = nullptr;  // null once the owner is gone
        std::function<void()> fn;
        uint32_t prev = kNone, next = kNone;  // in the owner's list; the head's prev is the tail
        bool due = false;
    };
    struct Pending {
        double at;
        uint64_t order;
        uint32_t slot;
    };

    void Link(uint32_t slot, Component& owner);
    void Unlink(Call& c);
    void Free(Call& c);

    const TimeState& time_;
    std::vector<Call> calls_;
    std::vector<uint32_t> free_;
    std::vector<Pending> heap_;  // min-heap on (at, order)
    std::vector<uint32_t> due_;
    uint64_t nextOrder_ = 0;
    size_t live_ = 0;
};

}  // namespace sk
