#include "boosts/overrideAllProfits.h"

#include "stands/MainMachine.h"
#include "state/GameManager.h"

namespace sk {

void overrideAllProfits::Awake() {
    button->onClick.AddListener(this, &overrideAllProfits::IncreaseMultipler);
}

void overrideAllProfits::Start() {
    if (LoadPref() != 1) return;
    RemoveFromMenu();
    Refresh();
    Hide();
}

void overrideAllProfits::IncreaseMultipler() {
    if (!CanAfford()) return;
    SetPref();
    Spend();
    RemoveFromMenu();
    Refresh();
    SoundAndHaptic();
    Hide();
    // A stand not bought yet gets its steps too, in the store, for when it is bought.
    for (const Ref<MainMachine>& m : GameManager::Instance->GetMainMachineList())
        AddProfitSteps(*m, 3);
}

SK_REGISTER_KEYED_COMPONENT(overrideAllProfits, AbstractParent::kStartOrder);

}  // namespace sk
