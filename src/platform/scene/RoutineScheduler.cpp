/*
 * Runs coroutines on behalf of components: a routine runs up to a wait, is filed in the container
 * for that kind of wait, and is resumed from Step when the wait is over. Start runs the first
 * stretch at once; from then on the path is Step, Resume, File. The containers hold ids, not
 * pointers, and Step looks an id up with Find before acting on it, so an ended routine may leave
 * stale ids behind. Kill and Free are separate stages because a routine can be ended while its own
 * frame is executing.
 */
#include "platform/scene/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/core/Log.h"
#include "platform/scene/OwnedList.h"

namespace sk {

namespace {

// Absorbs the rounding of summed float frame deltas.
constexpr double kTimeEpsilon = 1e-6;

// The standard heap functions keep the greatest element in front, so comparing by later time gives
// a min-heap: with waits until 5.0 and 2.0, front() is the 2.0 one.
bool LaterFirst(const auto& a, const auto& b) {
    return a.until > b.until;
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

// The low bits of the id give the slot, and the whole id must then match the entry. If slot 3 is
// used by sequence 7 and later by sequence 9, a handle to the first finds nothing after the reuse.
// The bounds test also turns away the kNoSlot ids that Start returns for routines already over.
RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) {
    uint32_t slot = SlotOf(id);
    if (slot >= entries_.size()) return nullptr;
    Entry& e = entries_[slot];
    return e.id == id && !e.dead ? &e : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
    return const_cast<RoutineScheduler*>(this)->Find(id);
}

// The owner's routines, in start order, form a list through the entries.
void RoutineScheduler::Link(uint32_t slot, Component& owner) {
    owned_list::Append(entries_, owner.engineState().firstRoutine, slot);
}

void RoutineScheduler::Unlink(Entry& e) {
    owned_list::Remove(entries_, e.owner->engineState().firstRoutine,
                       uint32_t(&e - entries_.data()));
}

void RoutineScheduler::Kill(Entry& e) {
    if (e.dead || e.id == 0) return;
    e.dead = true;
    // Unlinking comes before Free, which resets the entry and with it the owner and links that
    // Unlink needs.
    Unlink(e);
    --live_;
    // A routine that stops itself (or deactivates its own object) is still on the
    // stack; its frame is freed once it has suspended.
    if (e.id == running_) return;
    Free(e);
}

void RoutineScheduler::Free(Entry& e) {
    // The frame is destroyed before the reset, which drops the handle.
    if (e.handle) e.handle.destroy();
    e = Entry{};
    free_.push_back(uint32_t(&e - entries_.data()));
}

// A routine's owner is alive: its destroy step or its destructor ends the routine
// first. Objects outside a running scene change their active flag without telling
// the engine, so the flag is asked here.
bool RoutineScheduler::OwnerActive(const Entry& e) const {
    const Component* owner = e.owner;
    return owner && !owner->engineState().destroyed && owner->gameObject().activeInHierarchy();
}

// Takes over the handle: on every path the frame is either destroyed here or kept in an entry.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine::Handle h) {
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Error("a routine cannot start on an inactive object", &owner);
        h.destroy();
        return {};
    }
    // The first stretch runs before this routine has a slot or an id. If it starts another routine
    // that waits, that one gets the lower sequence number and is resumed ahead of this one in
    // later steps.
    bool ok = Guarded("routine", &owner, [&] {
        h.resume();
        if (h.promise().error) std::rethrow_exception(h.promise().error);
    });
    // A routine started by a destroy step ends after its first steps: its owner has
    // already let go of its routines.
    if (!ok || h.done() || owner.engineState().destroyed) {
        h.destroy();
        // This handle is not zero but names no slot, so Exists is false for it and Stop does
        // nothing.
        return {MakeId(++sequence_, kNoSlot)};
    }
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else if (entries_.size() < kNoSlot) {
        slot = uint32_t(entries_.size());
        entries_.emplace_back();
    } else {
        Log::Error("too many routines at once; this one is ended", &owner);
        h.destroy();
        return {};
    }
    Entry& e = entries_[slot];
    e.id = MakeId(++sequence_, slot);
    e.handle = h;
    e.owner = &owner;
    Link(slot, owner);
    ++live_;
    // Its first steps deactivated its own object: it ends in the next routine step,
    // unless the object is back by then.
    if (!OwnerActive(e)) recheck_.push_back(e.id);
    File(e);
    return {e.id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.id)) Kill(*e);
}

void RoutineScheduler::StopAll(Component& owner) {
    uint32_t slot = owner.engineState().firstRoutine;
    while (slot != kNone) {
        // The next slot is read before Kill, since unlinking resets the entry's links to kNone.
        uint32_t next = entries_[slot].next;
        Kill(entries_[slot]);
        slot = next;
    }
}

// Kill unlinks through the owner's engineState, so the owners of live routines must still exist
// when this runs. The sequence is not reset, so old ids cannot match routines started afterwards.
void RoutineScheduler::StopEverything() {
    for (Entry& e : entries_)
        if (e.id != 0 && !e.dead) Kill(e);
    entries_.clear();
    free_.clear();
    scaled_.clear();
    realtime_.clear();
    frameWaits_.clear();
    until_.clear();
    untilAdded_.clear();
    woken_.clear();
    recheck_.clear();
    late_.clear();
}

void RoutineScheduler::File(Entry& e) {
    const RoutineWait& w = e.handle.promise().wait;
    // Both marks are set before the switch, because the Signal case may call Wake at once, and
    // Wake ignores an entry that is not waiting on a signal or is already woken.
    e.waiting = w.kind;
    e.woken = false;
    switch (w.kind) {
        case RoutineWait::Kind::Scaled:
            scaled_.push_back({w.until, e.id});
            std::push_heap(scaled_.begin(), scaled_.end(), LaterFirst<Timed, Timed>);
            break;
        case RoutineWait::Kind::Realtime:
            realtime_.push_back({w.until, e.id});
            std::push_heap(realtime_.begin(), realtime_.end(), LaterFirst<Timed, Timed>);
            break;
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Frame:
            frameWaits_.push_back(e.id);
            break;
        case RoutineWait::Kind::Until:
            untilAdded_.push_back(e.id);
            break;
        case RoutineWait::Kind::Signal:
            // During this routine's own resume its id equals cursor_, so a wake from here goes to
            // woken_ and it resumes in the next step, not again in this one.
            if (!w.source || !w.source->Watch(w.key, e.id)) Wake(e.id);
            break;
    }
}

void RoutineScheduler::Wake(uint64_t id) {
    Entry* e = Find(id);
    if (!e || e->waiting != RoutineWait::Kind::Signal || e->woken) return;
    e->woken = true;
    // With the step at sequence 4 and sequences up to 9 present when it began, waking 6 puts it in
    // late_ for this step; waking 3, or a routine numbered 10 that was started meanwhile, leaves
    // it for the next.
    if (stepping_ && id > cursor_ && id < stepEnd_) {
        late_.push_back(id);
        std::push_heap(late_.begin(), late_.end(), std::greater<>());
    } else {
        woken_.push_back(id);
    }
}

void RoutineScheduler::Resume(uint64_t id) {
    const uint32_t slot = SlotOf(id);
    // The handle and owner are copied out because the resumed code may start routines and grow
    // entries_, which would invalidate a reference into it.
    Routine::Handle h = entries_[slot].handle;
    Component* owner = entries_[slot].owner;
    running_ = id;
    bool ok = Guarded("routine", owner, [&] {
        h.resume();
        if (h.promise().error) std::rethrow_exception(h.promise().error);
    });
    running_ = 0;
    Entry& e = entries_[slot];  // the table may have grown meanwhile
    // running_ is already cleared, so Kill frees a finished or failed routine at once. An entry
    // that is dead here was ended during its own resume and only its frame is left to free.
    if (e.dead)
        Free(e);
    else if (!ok || h.done())
        Kill(e);
    else
        File(e);
}

void RoutineScheduler::Step() {
    stepping_ = true;
    cursor_ = 0;
    // Slot bits sit below the sequence, so sequence_ + 1 with slot 0 is above every id handed out
    // so far.
    stepEnd_ = MakeId(sequence_ + 1, 0);

    for (uint64_t id : recheck_)
        if (Entry* e = Find(id); e && !OwnerActive(*e)) Kill(*e);
    recheck_.clear();

    // What is due: timed waits that have run out, frame waits of an earlier frame and
    // routines woken since the last step, resumed in start order.
    auto popDue = [this](std::vector<Timed>& heap, double now, RoutineWait::Kind kind) {
        while (!heap.empty() && heap.front().until <= now) {
            std::pop_heap(heap.begin(), heap.end(), LaterFirst<Timed, Timed>);
            uint64_t id = heap.back().id;
            heap.pop_back();
            if (Entry* e = Find(id); e && e->waiting == kind) ready_.push_back(id);
        }
    };
    popDue(scaled_, time_.time + kTimeEpsilon, RoutineWait::Kind::Scaled);
    popDue(realtime_, time_.unscaledTime + kTimeEpsilon, RoutineWait::Kind::Realtime);
    // The swap empties frameWaits_, so waits that are not due can be put back while the old list
    // is read. A wait with frame 10 passes once frameCount is 11.
    frameScratch_.swap(frameWaits_);
    for (uint64_t id : frameScratch_) {
        Entry* e = Find(id);
        if (!e) continue;
        if (e->waiting == RoutineWait::Kind::None ||
            (e->waiting == RoutineWait::Kind::Frame &&
             time_.frameCount > e->handle.promise().wait.frame))
            ready_.push_back(id);
        else if (e->waiting == RoutineWait::Kind::Frame)
            frameWaits_.push_back(id);
    }
    frameScratch_.clear();
    for (uint64_t id : woken_)
        if (Find(id)) ready_.push_back(id);
    woken_.clear();
    std::sort(ready_.begin(), ready_.end());
    // Conditions filed during a step gather in untilAdded_ and join the sorted list here, so they
    // are first asked in the following step.
    if (!untilAdded_.empty()) {
        std::sort(untilAdded_.begin(), untilAdded_.end());
        size_t mid = until_.size();
        until_.insert(until_.end(), untilAdded_.begin(), untilAdded_.end());
        std::inplace_merge(until_.begin(), until_.begin() + std::ptrdiff_t(mid), until_.end());
        untilAdded_.clear();
    }

    // Merges three id-ordered sources, taking the lowest id each time. With 2 and 7 ready and 5 on
    // a condition, a wake of 6 by routine 2 gives the order 2, 5, 6, 7.
    size_t rp = 0, up = 0;
    for (;;) {
        enum { kReady, kLate, kUntil, kDone } from = kDone;
        uint64_t id = UINT64_MAX;
        if (rp < ready_.size()) {
            id = ready_[rp];
            from = kReady;
        }
        if (!late_.empty() && late_.front() < id) {
            id = late_.front();
            from = kLate;
        }
        if (up < until_.size() && until_[up] < id) {
            id = until_[up];
            from = kUntil;
        }
        if (from == kDone) break;
        if (from == kReady) {
            ++rp;
        } else if (from == kLate) {
            std::pop_heap(late_.begin(), late_.end(), std::greater<>());
            late_.pop_back();
        } else {
            ++up;
        }
        cursor_ = id;
        Entry* e = Find(id);
        // A routine resumed earlier in this step may have ended this one.
        if (!e) continue;
        if (!OwnerActive(*e)) {
            Kill(*e);
            continue;
        }
        if (from == kUntil) {
            if (e->waiting != RoutineWait::Kind::Until) continue;
            bool ready = false;
            const uint32_t slot = SlotOf(id);
            running_ = id;  // the condition lives in the routine's frame
            Guarded("routine wait", e->owner, [&] {
                const RoutineWait& w = entries_[slot].handle.promise().wait;
                ready = !w.done || w.done();
            });
            running_ = 0;
            Entry& after = entries_[slot];
            // The condition itself may have ended its routine; Kill then left the frame in place
            // because running_ named it, so it is freed here.
            if (after.dead) {
                Free(after);
                continue;
            }
            if (!ready) {
                untilKept_.push_back(id);
                continue;
            }
        }
        Resume(id);
    }
    // The kept ids were appended in ascending order, so until_ stays sorted as the next step's
    // merge requires.
    until_.swap(untilKept_);
    untilKept_.clear();
    ready_.clear();
    stepping_ = false;
}

}  // namespace sk
