#include "tutorial/FTUE.h"

#include "platform/core/Log.h"
#include "platform/scene/Prefs.h"
#include "tutorial/FtueItemBase.h"

namespace sk {

void FTUE::Awake() {
    currentTaskIndex = Prefs::GetInt(kIndexKey, 0);
}

bool FTUE::IndexInRange() const {
    return currentTaskIndex >= 0 && static_cast<size_t>(currentTaskIndex) < Tasks.size();
}

void FTUE::Start() {
    // The finished tasks first: what they leave on screen must be back before the
    // current task looks at it.
    for (int32_t i = 0; i < currentTaskIndex; ++i) {
        if (static_cast<size_t>(i) >= Tasks.size()) break;
        Tasks[i]->ActivateIfCompleted();
    }
    if (IndexInRange()) {
        Tasks[currentTaskIndex]->Activate();
    } else {
        Log::Warning("Current task index is out of range or Tasks list is null/empty.", this);
    }
}

void FTUE::CompleteCurrentTaskWithDelay(FtueItemBase& task) {
    StartCoroutine(AdvanceAfter(task.delayBeforeNextTask));
}

Routine FTUE::AdvanceAfter(float seconds) {
    co_await WaitForSeconds{seconds};
    // Stored only now: leaving the scene during the wait repeats the task next time.
    ++currentTaskIndex;
    Prefs::SetInt(kIndexKey, currentTaskIndex);
    if (IndexInRange()) {
        Tasks[currentTaskIndex]->Activate();
    } else {
        Log::Info("All tasks completed!", this);
    }
}

SK_REGISTER_COMPONENT(FTUE, 70);

}  // namespace sk
