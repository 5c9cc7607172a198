// The routines of one engine. Each belongs to a component, which keeps the list of
// its own (so ending a component's routines costs what it owns), and is resumed in
// the frame's routine step once its wait is over, in the order the routines were
// started. Timed waits sit in heaps and frame waits in a list, and a routine waiting
// on a signal is woken by it: a step costs what is due, not what waits. Only a
// WaitUntil condition is asked every step, in its place in that order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace sk {

class Component;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait and keeps it if it waits.
    RoutineHandle Start(Component& owner, Routine::Handle routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component& owner);
    // Ends every routine (the engine is going away).
    void StopEverything();

    // A signal's notice: a routine woken before the routine step of a frame, or during
    // it while still ahead of the routine being resumed, resumes in that step; else
    // in the next.
    void Wake(uint64_t id);
    bool Exists(uint64_t id) const { return Find(id) != nullptr; }

    // The frame's routine step.
    void Step();
    size_t count() const { return live_; }

private:
    static constexpr int kSlotBits = 24;
    static constexpr uint32_t kNoSlot = (1u << kSlotBits) - 1;
    static constexpr uint32_t kNone = UINT32_MAX;

    struct Entry {
        uint64_t id = 0;  // 0: a free slot
        Routine::Handle handle;
        Component* owner = nullptr;
        uint32_t prev = kNone, next = kNone;  // in the owner's list
        RoutineWait::Kind waiting = RoutineWait::Kind::None;
        bool woken = false;
        bool dead = false;
    };
    struct Timed {
        double until;
        uint64_t id;
    };

    // Ids grow with the start order; the low bits name the slot.
    static uint64_t MakeId(uint64_t sequence, uint32_t slot) {
        return (sequence << kSlotBits) | slot;
    }
    static uint32_t SlotOf(uint64_t id) { return uint32_t(id & kNoSlot); }
    Entry* Find(uint64_t id);
    const Entry* Find(uint64_t id) const;

    void Link(uint32_t slot, Component& owner);
    void Unlink(Entry& e);
    void Kill(Entry& e);
    void Free(Entry& e);
    // Files the routine under the wait it has just suspended on.
    void File(Entry& e);
    void Resume(uint64_t id);
    bool OwnerActive(const Entry& e) const;

    const TimeState& time_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    uint64_t sequence_ = 0;
    size_t live_ = 0;

    std::vector<Timed> scaled_, realtime_;  // min-heaps on `until`
    std::vector<uint64_t> frameWaits_, frameScratch_;
    std::vector<uint64_t> until_, untilAdded_, untilKept_;  // until_ in id order
    std::vector<uint64_t> woken_;                           // resume in the next step
    std::vector<uint64_t> recheck_;                         // kept while their object was inactive
    std::vector<uint64_t> ready_;                           // this step's, in id order
    std::vector<uint64_t> late_;  // a min-heap: woken during the step, still ahead
    bool stepping_ = false;
    uint64_t cursor_ = 0;   // the routine the step is at
    uint64_t stepEnd_ = 0;  // ids below it existed when the step began
    uint64_t running_ = 0;  // the routine being resumed, whose frame must outlive it
};

}  // namespace sk
