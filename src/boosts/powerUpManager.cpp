/*
 * Compares the coin total with each unbought card and sets the buttons, the arrows and the
 * completion text to match. Nothing here polls, so SetColors has to be called after a change of
 * coins or of the list.
 */
#include "boosts/powerUpManager.h"

#include <algorithm>

#include "stands/MainMachine.h"
#include "state/EconomyManager.h"

namespace sk {

void powerUpManager::Awake() {
    Instance = this;
}

void powerUpManager::Start() {
    // Order 50 comes after the cards' -20, so restored cards have already left the list.
    SetColors();
}

void powerUpManager::SetColors() {
    bool anyAffordable = false;
    for (const Ref<AbstractParent>& card : absParentList) {
        bool affordable = EconomyManager::Instance->GetTotalCoins() >= card->cost;
        card->button->interactable = affordable;
        anyAffordable = anyAffordable || affordable;
    }
    // An empty list leaves this false, so the arrow goes off as the completion text appears.
    redArrow->SetActive(anyAffordable);
    // Arrows only go off here; the delivery payout turns them on.
    MainMachine::ArrowsOffWhereUnaffordable();
    allUpgradesComplete->gameObject().SetActive(absParentList.empty());
}

void powerUpManager::RemoveFromList(AbstractParent& absParent) {
    auto it = std::find_if(absParentList.begin(), absParentList.end(),
                           [&](const Ref<AbstractParent>& c) { return c.get() == &absParent; });
    if (it != absParentList.end()) absParentList.erase(it);
}

SK_REGISTER_COMPONENT(powerUpManager, 50);

}  // namespace sk
