/*
 * Walks the player through opening and closing one menu: the first button's press removes the
 * highlight, the close button's press completes the task. Both listeners are added on activation
 * and removed on disable.
 */
#include "tutorial/ShowUpgrades.h"

#include "menus/UIManager.h"

namespace sk {

void ShowUpgrades::Activate() {
    FtueItemBase::Activate();
    openListener = upgradeButton->onClick.AddListener(this, &ShowUpgrades::OnUpgradeButtonPressed);
    closeListener = closeButton->onClick.AddListener(this, &ShowUpgrades::CloseButtonPressed);
    maskImg->gameObject().SetActive(true);
    upgradeButton->gameObject().SetActive(true);
    UIManager::Instance->TurnOffAllMenus();
    lemonadeStandCanvas->SetActive(false);
    outline->SetActive(true);
}

void ShowUpgrades::OnDisable() {
    if (openListener) {
        if (Button* b = upgradeButton.get()) b->onClick.RemoveListener(openListener);
        openListener = 0;
    }
    if (closeListener) {
        if (Button* b = closeButton.get()) b->onClick.RemoveListener(closeListener);
        closeListener = 0;
    }
}

void ShowUpgrades::OnUpgradeButtonPressed() {
    outline->SetActive(false);
    // Hides the panel but not the task's own object, because the close listener must stay
    // registered until the menu is closed.
    canvas->SetActive(false);
    maskImg->gameObject().SetActive(false);
}

void ShowUpgrades::CloseButtonPressed() {
    TaskCompleted();
}

void ShowUpgrades::ActivateIfCompleted() {
    upgradeButton->gameObject().SetActive(true);
}

SK_REGISTER_COMPONENT(ShowUpgrades, 70);

}  // namespace sk
