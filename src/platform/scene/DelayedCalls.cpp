#include "platform/scene/DelayedCalls.h"

#include <algorithm>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Guard.h"
#include "platform/scene/OwnedList.h"

namespace sk {

namespace {

constexpr double kTimeEpsilon = 1e-6;

}  // namespace

// The owner's calls, in the order they were asked for, form a list through the table.
void DelayedCalls::Link(uint32_t slot, Component& owner) {
    calls_[slot].owner = &owner;
    owned_list::Append(calls_, owner.engineState().firstInvoke, slot);
}

void DelayedCalls::Unlink(Call& c) {
    if (!c.owner) return;
    owned_list::Remove(calls_, c.owner->engineState().firstInvoke, uint32_t(&c - calls_.data()));
    c.owner = nullptr;
}

void DelayedCalls::Free(Call& c) {
    Unlink(c);
    c = Call{};
    free_.push_back(uint32_t(&c - calls_.data()));
    --live_;
}

void DelayedCalls::Add(Component& owner, std::function<void()> fn, float seconds) {
    // Asked for by a destroy step: the owner has let go of its calls already.
    if (owner.engineState().destroyed) return;
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = uint32_t(calls_.size());
        calls_.emplace_back();
    }
    Call& c = calls_[slot];
    c.order = ++nextOrder_;
    c.at = time_.time + double(seconds);
    c.fn = std::move(fn);
    Link(slot, owner);
    ++live_;
    heap_.push_back({c.at, c.order, slot});
    std::push_heap(heap_.begin(), heap_.end(), [](const Pending& a, const Pending& b) {
        return a.at != b.at ? a.at > b.at : a.order > b.order;
    });
}

void DelayedCalls::Cancel(Component& owner) {
    uint32_t slot = owner.engineState().firstInvoke;
    while (slot != kNone) {
        uint32_t next = calls_[slot].next;
        if (!calls_[slot].due) Free(calls_[slot]);
        slot = next;
    }
}

void DelayedCalls::Drop(Component& owner) {
    uint32_t slot = owner.engineState().firstInvoke;
    while (slot != kNone) {
        uint32_t next = calls_[slot].next;
        Call& c = calls_[slot];
        if (c.due)
            Unlink(c);  // RunDue frees it without running it
        else
            Free(c);
        slot = next;
    }
}

void DelayedCalls::RunDue() {
    auto later = [](const Pending& a, const Pending& b) {
        return a.at != b.at ? a.at > b.at : a.order > b.order;
    };
    const double now = time_.time + kTimeEpsilon;
    while (!heap_.empty() && heap_.front().at <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        Pending p = heap_.back();
        heap_.pop_back();
        Call& c = calls_[p.slot];
        if (c.order != p.order) continue;  // cancelled
        c.due = true;
        due_.push_back(p.slot);
    }
    // Each slot stays taken until its call has run, so that the ones after it keep
    // theirs while calls add new ones.
    for (size_t i = 0; i < due_.size(); ++i) {
        Call& c = calls_[due_[i]];
        Component* owner = c.owner;
        std::function<void()> fn = std::move(c.fn);
        Free(c);
        if (owner) Guarded("delayed call", owner, fn);
    }
    due_.clear();
}

void DelayedCalls::Clear() {
    for (Call& c : calls_)
        if (c.order != 0) Unlink(c);
    calls_.clear();
    free_.clear();
    heap_.clear();
    due_.clear();
    live_ = 0;
}

}  // namespace sk
