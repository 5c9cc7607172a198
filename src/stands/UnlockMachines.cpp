#include "stands/UnlockMachines.h"

#include "audio/SoundManager.h"
#include "floor/CashierPrepareOrder.h"
#include "platform/scene/Prefs.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "stands/MachineMenuOpener.h"
#include "stands/MainMachine.h"
#include "state/EconomyManager.h"

namespace sk {

namespace {

std::string UnlockKey(const MainMachine& m) {
    return m.name() + "isunlock";
}

// Lets taps open stand menus again.
void RaiseCanOpenUi() {
    MachineMenuOpener::canOpenUiEvent.RaiseIfHeard();
}

}  // namespace

void UnlockMachines::Awake() {
    Instance = this;
    // The list may change while it is walked, so its size is read at every step.
    for (size_t i = 0; i < machineDetalsList.size(); ++i) {
        MachineDetails& d = machineDetalsList[i];
        // The listener looks the entry up at click time, so later edits of the list
        // are what a click sees.
        d.unlockButton->onClick.AddListener([self = Ref<UnlockMachines>(this), i] {
            MachineDetails& e = self->machineDetalsList.at(i);
            self->OnUnlockButtonDown(e.mainMachine, e.UnlockGameObject, e.displayTable);
        });
        MainMachine& m = *d.mainMachine;
        if (m.machineUnlocked) {
            m.SetEnabled(true);
            d.displayTable->SetActive(true);
            d.UnlockGameObject->SetActive(false);
        } else {
            m.SetEnabled(false);
            d.displayTable->SetActive(false);
            d.UnlockGameObject->SetActive(true);
        }
    }
}

void UnlockMachines::Start() {
    UnlockMachineArrow();
}

void UnlockMachines::UnlockMachineArrow() {
    for (MachineDetails& d : machineDetalsList) {
        MainMachine& m = *d.mainMachine;
        const std::string key = UnlockKey(m);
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

void UnlockMachines::OnUnlockButtonDown(const Ref<MainMachine>& mainMachine,
                                        const Ref<GameObject>& unlockCanvas,
                                        const Ref<GameObject>& table) {
    EconomyManager& wallet = *EconomyManager::Instance;
    const int64_t price = int64_t(mainMachine->UnlockPrice);
    if (wallet.GetTotalCoins() < price) {
        SetTextNotEnoughCoins();
        RaiseCanOpenUi();
        return;
    }
    wallet.DecreaseCoins(price);
    Prefs::SetString(UnlockKey(*mainMachine), mainMachine->name());
    table->SetActive(true);
    mainMachine->SetEnabled(true);
    unlockCanvas->SetActive(false);
    mainMachine->machineUnlocked = true;
    RaiseCanOpenUi();
    SoundManager::Instance->OnButtonDownSound();
    CashierPrepareOrder::HandOutAfterFloorChange();
}

void UnlockMachines::SetTextNotEnoughCoins() {
    Text& label = *notEnoughCoins;
    label.gameObject().SetActive(true);
    label.text = "Not Enough Coins!";
    Transform& t = label.transform();
    t.localScale = Vector3::zero();
    // Every attempt runs its own chain; a chain already running keeps going and hides
    // the label when it ends.
    Tweens::Scale(t, Vector3::one(), 1.0f).OnComplete([target = Ref<Transform>(&t)] {
        Tweens::Scale(*target, Vector3::zero(), 1.0f).OnComplete([target] {
            target->gameObject().SetActive(false);
        });
    });
}

SK_REGISTER_COMPONENT(UnlockMachines, 60);

}  // namespace sk
