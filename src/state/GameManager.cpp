/*
 * Answers stand lookups by comparing enum names in list order, and sets the next-level arrow from
 * the stands' levels and the coin total.
 */
#include "state/GameManager.h"

#include "menus/UIManager.h"
#include "stands/MainMachine.h"
#include "state/EconomyManager.h"

namespace sk {

void GameManager::Awake() {
    Instance = this;
}

MainMachine* GameManager::GetMainMachine(std::string_view itemName) const {
    for (const Ref<MainMachine>& m : mainMachinesList)
        if (EnumName(m->GetItemName()) == itemName) return m.get();
    return nullptr;
}

void GameManager::NextLevelPossible() {
    UIManager& ui = *UIManager::Instance;
    if (!ui.nextLevelArrow) return;
    // An empty list passes as all at maximum, since 0 equals 0.
    size_t atMax = 0;
    for (const Ref<MainMachine>& m : mainMachinesList)
        if (m->machineLevel == levelSo->machineMaxLevel) ++atMax;
    if (atMax != mainMachinesList.size()) {
        // With all stands at maximum but coins not above the price, neither branch runs and the
        // arrow keeps its state.
        ui.nextLevelArrow->gameObject().SetActive(false);
    } else if (EconomyManager::Instance->GetTotalCoins() > ui.nextStallPice) {
        ui.nextLevelArrow->gameObject().SetActive(true);
    }
}

SK_REGISTER_COMPONENT(GameManager, -90);

}  // namespace sk
