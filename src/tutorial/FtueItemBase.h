// One task of the first-time tutorial: shows its text on the task panel when it
// becomes current, and reports to the controller when the player has done it. Not
// abstract: a plain task completes when something calls TaskCompleted, for example
// a button bound to it in the scene.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "tutorial/FTUE.h"

namespace sk {

class FtueItemBase : public Component {
    SK_TYPE(FtueItemBase)
public:
    std::string Description;
    // Seconds of game time between this task's completion and the next task.
    float delayBeforeNextTask = 1.0f;
    Ref<FTUE> Controller;
    // The task panel and its text.
    Ref<GameObject> canvas;
    Ref<Text> taskText;

    // Shows this task's object and its text.
    virtual void Activate();
    // Hides this task's object and the panel.
    virtual void Deactivate();
    // Deactivates and reports to the controller.
    virtual void TaskCompleted();
    // Re-applies at start what must stay visible once this task is done.
    virtual void ActivateIfCompleted();

    void ShowText(const std::string& text);

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("Description", Description);
        v.Field("delayBeforeNextTask", delayBeforeNextTask, 0, 3600);
        v.Field("Controller", Controller);
        v.Field("canvas", canvas);
        v.Field("taskText", taskText);
        v.Method("Activate", &FtueItemBase::Activate);
        v.Method("Deactivate", &FtueItemBase::Deactivate);
        v.Method("TaskCompleted", &FtueItemBase::TaskCompleted);
        v.Method("ActivateIfCompleted", &FtueItemBase::ActivateIfCompleted);
    }
};

}  // namespace sk
