#include "boosts/InstantiateCashierPower.h"

#include "floor/CashierInstantiate.h"

namespace sk {

void InstantiateCashierPower::Awake() {
    button->onClick.AddListener(this, &InstantiateCashierPower::OnInstantiateButtonDown);
}

void InstantiateCashierPower::Start() {
    if (LoadPref() != 1) return;
    Hide();
    RemoveFromMenu();
    Refresh();
}

void InstantiateCashierPower::OnInstantiateButtonDown() {
    if (!CanAfford()) return;
    SetPref();
    Spend();
    SoundAndHaptic();
    RemoveFromMenu();
    Refresh();
    Hide();
    // The cashier is stored only once its crate is tapped; the card is already bought.
    CashierInstantiate::Instance->GiveCashierFromPowerUp();
}

SK_REGISTER_KEYED_COMPONENT(InstantiateCashierPower, AbstractParent::kStartOrder);

}  // namespace sk
