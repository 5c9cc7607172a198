/*
 * Holds run-time listeners as shared records and runs each click over copies of both lists.
 * Removing a listener flags its record as well as dropping it, so a run already under way sees the
 * flag through its copy.
 */
#include "platform/ui/ButtonClickedEvent.h"

#include <algorithm>

#include "platform/core/Guard.h"

namespace sk {

ButtonClickedEvent::Handle ButtonClickedEvent::AddListener(std::function<void()> fn) {
    // The counter is raised before use, so the first handle is 1 and 0 is not handed out.
    listeners_.push_back(std::make_shared<Listener>(Listener{++nextId_, std::move(fn)}));
    return nextId_;
}

void ButtonClickedEvent::RemoveListener(Handle handle) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [handle](const auto& l) { return l->id == handle; });
    if (it == listeners_.end()) return;
    (*it)->removed = true;
    listeners_.erase(it);
}

void ButtonClickedEvent::RemoveAllListeners() {
    for (auto& l : listeners_) l->removed = true;
    listeners_.clear();
}

void ButtonClickedEvent::Invoke(const Object* context) {
    // Copies: a call may edit the lists or destroy the button that owns them.
    auto calls = persistentCalls;
    auto snapshot = listeners_;
    // Authored calls carry no removed flag: one taken out of the list during this run still runs.
    for (const PersistentCall& call : calls)
        RunGuarded("onClick", context, [&call] { call.Invoke(); });
    for (const auto& l : snapshot) {
        if (l->removed) continue;
        RunGuarded("onClick", context, [&l] { l->fn(); });
    }
}

}  // namespace sk
