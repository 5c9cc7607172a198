/*
 * Sells a higher customer limit: a paid tap stores the flag and raises the limit, while a later
 * start with the flag set only takes the card off the menu.
 */
#include "boosts/IncreaseCustomer.h"

namespace sk {

void IncreaseCustomer::Awake() {
    button->onClick.AddListener(this, &IncreaseCustomer::IncreaseCustomersNow);
}

void IncreaseCustomer::Start() {
    if (LoadPref() != 1) return;
    RemoveFromMenu();
    Refresh();
    Hide();
}

void IncreaseCustomer::IncreaseCustomersNow() {
    if (!CanAfford()) return;
    SoundAndHaptic();
    SetPref();
    Spend();
    customerInstantiate->IncreaseMaxCustomer();
    RemoveFromMenu();
    Refresh();
    Hide();
}

SK_REGISTER_KEYED_COMPONENT(IncreaseCustomer, AbstractParent::kStartOrder);

}  // namespace sk
