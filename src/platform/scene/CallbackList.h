// The components that take part in one engine callback (Update, the quit step), in
// execution order: their type's order number, then creation order. Adding and
// removing cost a constant; the list sorts in what was added and closes its gaps
// when it is next walked. A walk neither moves nor grows the list, so callbacks may
// add and remove members (their own included) while it runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace sk {

// Execution order: the type's order number, then creation order.
inline bool RunsBefore(const Component* a, const Component* b) {
    int oa = a->type().executionOrder, ob = b->type().executionOrder;
    if (oa != ob) return oa < ob;
    return a->engineState().sequence < b->engineState().sequence;
}

class CallbackList {
public:
    // `which` names the slot of Component::State::listSlot this list keeps its place in.
    explicit CallbackList(int which) : which_(which) {}
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;

    void Add(Component& c);
    // Takes c out. During a walk a member that is still to be visited stays in place
    // until the walk ends, and is visited if it is back by then (as a copy taken when
    // the walk began would have it): the caller's visit checks whether it is wanted.
    void Remove(Component& c);
    // Takes c out at once: it is being destroyed.
    void Drop(Component& c);
    bool Contains(const Component& c) const { return Slot(c) != Component::State::kNone; }

    // Calls visit(Component&) on every member that was in the list when the walk began
    // and has not been dropped, in order.
    template <class F>
    void ForEach(F&& visit) {
        Settle();
        ++walking_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = items_[i]) visit(*c);
        if (--walking_ == 0) EndWalk();
    }

    // Members, once settled.
    size_t size() const { return items_.size() - gaps_ + added_.size() - addedGaps_; }
    // Forgets every member (the engine is going away).
    void Clear();

private:
    // A slot is an index into items_, or into added_ with kAddedBit set; kLeavingBit
    // marks a member removed during a walk.
    static constexpr uint32_t kAddedBit = 0x80000000u;
    static constexpr uint32_t kLeavingBit = 0x40000000u;
    static constexpr uint32_t kIndexMask = 0x3fffffffu;

    uint32_t& Slot(Component& c) const { return c.engineState().listSlot[which_]; }
    uint32_t Slot(const Component& c) const { return c.engineState().listSlot[which_]; }
    void Settle();
    void EndWalk();

    std::vector<Component*> items_;  // sorted; nullptr marks a gap
    std::vector<Component*> added_;  // not sorted in yet; nullptr marks one taken out again
    std::vector<uint32_t> leaving_;  // indices into items_ removed during a walk
    std::vector<Component*> scratch_;
    size_t gaps_ = 0, addedGaps_ = 0;
    int walking_ = 0;
    int which_;
};

}  // namespace sk
