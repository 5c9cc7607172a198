#include "platform/scene/CallbackList.h"

#include <algorithm>

namespace sk {

void CallbackList::Add(Component& c) {
    uint32_t& slot = Slot(c);
    if (slot != Component::State::kNone) {
        slot &= ~kLeavingBit;  // back before the walk that saw it leave has ended
        return;
    }
    slot = kAddedBit | uint32_t(added_.size());
    added_.push_back(&c);
}

void CallbackList::Remove(Component& c) {
    uint32_t& slot = Slot(c);
    if (slot == Component::State::kNone || (slot & kLeavingBit)) return;
    if (walking_ > 0 && !(slot & kAddedBit)) {
        slot |= kLeavingBit;
        leaving_.push_back(slot & kIndexMask);
        return;
    }
    Drop(c);
}

void CallbackList::Drop(Component& c) {
    uint32_t& slot = Slot(c);
    if (slot == Component::State::kNone) return;
    if (slot & kAddedBit) {
        added_[slot & kIndexMask] = nullptr;
        ++addedGaps_;
    } else {
        items_[slot & kIndexMask] = nullptr;
        ++gaps_;
    }
    slot = Component::State::kNone;
}

void CallbackList::EndWalk() {
    for (uint32_t i : leaving_) {
        Component* c = items_[i];
        if (c && (Slot(*c) & kLeavingBit)) {
            items_[i] = nullptr;
            ++gaps_;
            Slot(*c) = Component::State::kNone;
        }
    }
    leaving_.clear();
}

void CallbackList::Settle() {
    if (walking_ > 0) return;
    const bool anyAdded = added_.size() > addedGaps_;
    // Gaps cost a test each per walk; they are closed with the next merge, or once
    // they are a quarter of the list.
    if (!anyAdded) {
        added_.clear();
        addedGaps_ = 0;
        if (gaps_ == 0 || gaps_ * 4 < items_.size()) return;
    }
    std::erase(added_, nullptr);
    std::sort(added_.begin(), added_.end(), RunsBefore);
    // Usually what was added comes after everything there is (made later, and of an
    // order no earlier than the last): it is appended.
    size_t last = items_.size();
    while (last > 0 && !items_[last - 1]) --last;
    if (!added_.empty() && gaps_ * 4 < items_.size() &&
        (last == 0 || RunsBefore(items_[last - 1], added_.front()))) {
        for (Component* c : added_) {
            Slot(*c) = uint32_t(items_.size());
            items_.push_back(c);
        }
        added_.clear();
        addedGaps_ = 0;
        return;
    }
    scratch_.clear();
    scratch_.reserve(items_.size() - gaps_ + added_.size());
    auto place = [this](Component* c) {
        Slot(*c) = uint32_t(scratch_.size());
        scratch_.push_back(c);
    };
    size_t j = 0;
    for (Component* c : items_) {
        if (!c) continue;
        while (j < added_.size() && RunsBefore(added_[j], c)) place(added_[j++]);
        place(c);
    }
    while (j < added_.size()) place(added_[j++]);
    items_.swap(scratch_);
    scratch_.clear();
    added_.clear();
    gaps_ = addedGaps_ = 0;
}

void CallbackList::Clear() {
    for (Component* c : items_)
        if (c) Slot(*c) = Component::State::kNone;
    for (Component* c : added_)
        if (c) Slot(*c) = Component::State::kNone;
    items_.clear();
    added_.clear();
    leaving_.clear();
    gaps_ = addedGaps_ = 0;
}

}  // namespace sk
