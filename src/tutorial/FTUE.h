// The first-time tutorial's controller: walks the authored tasks in order and
// remembers how many are done under "CurrentTaskIndex". At start it re-applies what
// the finished tasks leave visible and shows the current one; a task's completion
// report moves on to the next task after that task's delay.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace sk {

// Defined in tutorial/FtueItemBase.h, which includes this header.
class FtueItemBase;

class FTUE : public Component {
    SK_TYPE(FTUE)
public:
    static constexpr const char* kIndexKey = "CurrentTaskIndex";

    // In the order in which the player does them.
    std::vector<Ref<FtueItemBase>> Tasks;

    // Called by a task that is done. Every report advances the index by one after
    // the reporting task's own delay, whichever task is current.
    void CompleteCurrentTaskWithDelay(FtueItemBase& task);

    int32_t CurrentTaskIndex() const { return currentTaskIndex; }

    void Awake() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("Tasks", Tasks);
        v.Field("currentTaskIndex", currentTaskIndex);
    }

private:
    bool IndexInRange() const;
    Routine AdvanceAfter(float seconds);

    // Number of tasks done, which is also the index of the current task.
    int32_t currentTaskIndex = 0;
};

}  // namespace sk
