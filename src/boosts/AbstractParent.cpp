/*
 * Supplies the steps from which the power-up cards build a purchase and the restore of a bought
 * card. A purchase has to ask CanAfford first, because Spend takes the cost without a test of its
 * own. The bought flag is keyed by the object's name alone, so cards need distinct names.
 */
#include "boosts/AbstractParent.h"

#include "audio/SoundManager.h"
#include "boosts/powerUpManager.h"
#include "menus/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Prefs.h"
#include "stands/MainMachine.h"
#include "state/EconomyManager.h"
#include "state/MoneyFormat.h"

namespace sk {

void AbstractParent::SetPref() {
    Prefs::SetInt(name(), 1);
}

int AbstractParent::LoadPref() const {
    return Prefs::GetInt(name(), 0);
}

void AbstractParent::DeletePrefsNow() {
    Prefs::DeleteKey(name());
}

std::string AbstractParent::FormatNumber(int64_t number) {
    return FormatStandPrice(number);
}

void AbstractParent::OnEnable() {
    priceText->text = FormatNumber(cost);
    UIManager::DeletePref.Add(this, &AbstractParent::DeletePrefsNow);
}

void AbstractParent::OnDisable() {
    UIManager::DeletePref.Remove(this, &AbstractParent::DeletePrefsNow);
}

bool AbstractParent::CanAfford() const {
    // An exact match is enough: 500 coins buy a card that costs 500.
    return EconomyManager::Instance->GetTotalCoins() >= cost;
}

void AbstractParent::Spend() {
    EconomyManager::Instance->DecreaseCoins(cost);
}

void AbstractParent::SoundAndHaptic() {
    SoundManager::Instance->OnPowerDownButton();
    SoundManager::Instance->PlaySelectionVibration();
}

void AbstractParent::RemoveFromMenu() {
    powerUpManager::Instance->RemoveFromList(*this);
}

void AbstractParent::Refresh() {
    // Call this after RemoveFromMenu, or the bought card still counts towards the red arrow.
    powerUpManager::Instance->SetColors();
}

void AbstractParent::Hide() {
    gameObject().SetActive(false);
}

void AbstractParent::AddProfitSteps(MainMachine& stand, int steps) {
    int32_t held =
        stand.engineState().started ? stand.profitMultipler : stand.LoadMachineMultiplierPref();
    // Set before the calls below, which take no argument and work from the stand's own state.
    stand.profitMultipler = held + steps;
    stand.SaveMachineMultiplierPref();
    stand.CalculateSellPrice();
    stand.SetSellPriceText();
}

SK_REGISTER_ABSTRACT_COMPONENT(AbstractParent, 0);

}  // namespace sk
