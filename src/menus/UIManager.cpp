#include "menus/UIManager.h"

#include "state/MoneyFormat.h"

namespace sk {

void UIManager::Awake() {
    Instance = this;
}

void UIManager::TurnOffAllMenus() {
    settingsMenu->SetActive(false);
    upgradeMenu->SetActive(false);
    stallUpgradeMenu->SetActive(false);
}

std::string UIManager::FormatNumber(int64_t number) {
    return FormatStandPrice(number);
}

SK_REGISTER_COMPONENT(UIManager, 0);

}  // namespace sk
