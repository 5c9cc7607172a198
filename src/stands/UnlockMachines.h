// The stand purchase: keeps each listed stand bought or locked, sells locked stands
// for their price, restores stored purchases and keeps the arrows that tell when a
// locked stand's price can be paid.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "stands/MachineDetails.h"

namespace sk {

class UnlockMachines : public Component {
    SK_TYPE(UnlockMachines)
public:
    std::vector<MachineDetails> machineDetalsList;
    static inline Ref<UnlockMachines> Instance;

    // Enables every stand whose purchase is stored, then shows each locked stand's
    // arrow while the coins exceed its price.
    void UnlockMachineArrow();
    // Buys the stand when the coins reach its price; otherwise shows the message.
    void OnUnlockButtonDown(const Ref<MainMachine>& mainMachine,
                            const Ref<GameObject>& unlockCanvas, const Ref<GameObject>& table);
    // Pops the "Not Enough Coins!" label up and down again over two seconds.
    void SetTextNotEnoughCoins();

    void Awake() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("machineDetalsList", machineDetalsList);
        v.Field("notEnoughCoins", notEnoughCoins);
        v.Method("UnlockMachineArrow", &UnlockMachines::UnlockMachineArrow);
        v.Method("SetTextNotEnoughCoins", &UnlockMachines::SetTextNotEnoughCoins);
    }

private:
    Ref<Text> notEnoughCoins;
};

}  // namespace sk
