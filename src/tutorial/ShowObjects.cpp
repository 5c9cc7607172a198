#include "tutorial/ShowObjects.h"

namespace sk {

void ShowObjects::OnEnable() {
    boxOpenEvent.Add(this, &ShowObjects::TaskCompleted);
}

void ShowObjects::OnDisable() {
    boxOpenEvent.Remove(this, &ShowObjects::TaskCompleted);
}

void ShowObjects::Activate() {
    FtueItemBase::Activate();
}

void ShowObjects::TaskCompleted() {
    FtueItemBase::TaskCompleted();
}

void ShowObjects::OnBoxOpen() {
    FtueItemBase::TaskCompleted();
}

void ShowObjects::CloseButtonPressed() {
    FtueItemBase::TaskCompleted();
}

SK_REGISTER_COMPONENT(ShowObjects, 70);

}  // namespace sk
