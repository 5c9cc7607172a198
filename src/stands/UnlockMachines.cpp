#include "stands/UnlockMachines.h"

#include "platform/Prefs.h"
#include "stands/MainMachine.h"
#include "state/EconomyManager.h"

namespace sk {

void UnlockMachines::Awake() {
    Instance = this;
}

void UnlockMachines::UnlockMachineArrow() {
    for (MachineDetails& d : machineDetalsList) {
        MainMachine& m = *d.mainMachine;
        const std::string key = m.name() + "isunlock";
        // A missing key means not bought, even for an object without a name.
        if (!Prefs::HasKey(key) || Prefs::GetString(key) != m.name()) continue;
        m.SetEnabled(true);
        m.machineUnlocked = true;
        d.displayTable->SetActive(true);
        d.UnlockGameObject->SetActive(false);
    }
    for (MachineDetails& d : machineDetalsList) {
        MainMachine& m = *d.mainMachine;
        bool payable = EconomyManager::Instance->GetTotalCoins() > int64_t(m.UnlockPrice);
        d.uparrow->gameObject().SetActive(!m.enabled() && payable);
    }
}

SK_REGISTER_COMPONENT(UnlockMachines, 60);

}  // namespace sk
