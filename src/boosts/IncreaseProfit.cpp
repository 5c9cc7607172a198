/*
 * Sells one profit step for a single stand. The step is saved with the stand, so the restore in
 * Start only removes the card and does not add the step a second time.
 */
#include "boosts/IncreaseProfit.h"

#include "audio/SoundManager.h"

namespace sk {

void IncreaseProfit::Awake() {
    button->onClick.AddListener(this, &IncreaseProfit::IncreaseMultipler);
}

void IncreaseProfit::Start() {
    if (LoadPref() != 1) return;
    RemoveFromMenu();
    Refresh();
    Hide();
}

void IncreaseProfit::IncreaseMultipler() {
    if (!CanAfford()) return;
    SoundAndHaptic();
    // This card answers with a second selection haptic.
    SoundManager::Instance->PlaySelectionVibration();
    SetPref();
    Spend();
    AddProfitSteps(*mainMachine, 1);
    RemoveFromMenu();
    Refresh();
    Hide();
}

SK_REGISTER_KEYED_COMPONENT(IncreaseProfit, AbstractParent::kStartOrder);

}  // namespace sk
