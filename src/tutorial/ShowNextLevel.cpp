/*
 * Points the player at the next-level button and completes on its press, with the listener living
 * from activation until the task's object is disabled.
 */
#include "tutorial/ShowNextLevel.h"

#include "menus/UIManager.h"

namespace sk {

void ShowNextLevel::Activate() {
    FtueItemBase::Activate();
    nextLevelListener =
        nextLevelButton->onClick.AddListener(this, &ShowNextLevel::OnNextLevelButtonPressed);
    canvasBlur->SetActive(true);
    nextLevelButton->gameObject().SetActive(true);
    UIManager::Instance->TurnOffAllMenus();
    lemonadeStandCanvas->SetActive(false);
    outline->SetActive(true);
}

void ShowNextLevel::OnDisable() {
    // Zero means that no listener is registered, so a repeated disable does nothing.
    if (!nextLevelListener) return;
    if (Button* b = nextLevelButton.get()) b->onClick.RemoveListener(nextLevelListener);
    nextLevelListener = 0;
}

void ShowNextLevel::OnNextLevelButtonPressed() {
    TaskCompleted();
    outline->SetActive(false);
    canvasBlur->SetActive(false);
}

void ShowNextLevel::ActivateIfCompleted() {
    // The task is what reveals this button, so it is shown again after a relaunch.
    nextLevelButton->gameObject().SetActive(true);
}

SK_REGISTER_COMPONENT(ShowNextLevel, 70);

}  // namespace sk
