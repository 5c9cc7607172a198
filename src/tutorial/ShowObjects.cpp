#include "tutorial/ShowObjects.h"

#include <vector>

#include "stands/MainMachine.h"
#include "state/GameManager.h"
#include "state/ItemNames.h"

namespace sk {

void ShowObjects::OnEnable() {
    boxOpenEvent.Add(this, &ShowObjects::TaskCompleted);
}

void ShowObjects::OnDisable() {
    boxOpenEvent.Remove(this, &ShowObjects::TaskCompleted);
}

void ShowObjects::Activate() {
    FtueItemBase::Activate();
    // A crate opened in a run that ended before the next task came (the player left
    // during the delay) leaves no crate to open: the task is done already.
    if (LemonadeCrateOpened()) TaskCompleted();
}

bool ShowObjects::LemonadeCrateOpened() {
    if (!GameManager::Instance) return false;
    MainMachine* lemonade =
        GameManager::Instance->GetMainMachine(ItemNameText(ItemNames::lemonade));
    if (!lemonade) return false;
    const std::vector<MachinePoints>& points = lemonade->GetMachinePointsList();
    return !points.empty() && points.front().isUnlocked;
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
