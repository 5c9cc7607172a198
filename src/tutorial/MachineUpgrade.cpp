/*
 * Moves a highlight from the upgrade button to the close button, by polling the menu in Update and
 * listening to both buttons. Completion hides the task's object, and the disable step then takes
 * the listeners off.
 */
#include "tutorial/MachineUpgrade.h"

namespace sk {

void MachineUpgrade::Activate() {
    FtueItemBase::Activate();
    closeListener = closeButton->onClick.AddListener(this, &MachineUpgrade::OnCloseButtonDown);
    upgradeListener =
        UpgradeButton->onClick.AddListener(this, &MachineUpgrade::OnUpgradeButtonDown);
}

void MachineUpgrade::OnDisable() {
    if (closeListener) {
        if (Button* b = closeButton.get()) b->onClick.RemoveListener(closeListener);
        closeListener = 0;
    }
    if (upgradeListener) {
        if (Button* b = UpgradeButton.get()) b->onClick.RemoveListener(upgradeListener);
        upgradeListener = 0;
    }
}

void MachineUpgrade::Update() {
    // An active close outline means that upgrade was already pressed, so the first highlight must
    // not come back.
    if (!machineCanvas->activeInHierarchy() || outlineButtonClose->activeSelf()) return;
    outlineButton->SetActive(true);
    Description = kUpgradeText;
    ShowText(Description);
}

void MachineUpgrade::OnUpgradeButtonDown() {
    outlineButton->SetActive(false);
    outlineButtonClose->SetActive(true);
}

void MachineUpgrade::OnCloseButtonDown() {
    TaskCompleted();
    outlineButton->SetActive(false);
    outlineButtonClose->SetActive(false);
    upgradeText->SetActive(true);
}

void MachineUpgrade::ActivateIfCompleted() {
    closeButton->gameObject().SetActive(true);
    // This label starts to show at completion, so a relaunch has to show it again.
    upgradeText->SetActive(true);
}

SK_REGISTER_COMPONENT(MachineUpgrade, 70);

}  // namespace sk
