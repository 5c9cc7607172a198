/*
 * Shows and hides one tutorial task with its text panel, and hands its completion to the
 * controller.
 */
#include "tutorial/FtueItemBase.h"

namespace sk {

void FtueItemBase::Activate() {
    gameObject().SetActive(true);
    ShowText(Description);
}

void FtueItemBase::Deactivate() {
    gameObject().SetActive(false);
    canvas->SetActive(false);
}

void FtueItemBase::TaskCompleted() {
    Deactivate();
    // The delay runs as the controller's coroutine, since this object is already inactive.
    Controller->CompleteCurrentTaskWithDelay(*this);
}

void FtueItemBase::ActivateIfCompleted() {}

void FtueItemBase::ShowText(const std::string& text) {
    taskText->text = text;
    canvas->SetActive(true);
}

SK_REGISTER_COMPONENT(FtueItemBase, 70);

}  // namespace sk
