// The stand purchase: restores stored purchases of locked stands and keeps the
// arrows that tell when a locked stand's price can be paid.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Text.h"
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

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("machineDetalsList", machineDetalsList);
        v.Field("notEnoughCoins", notEnoughCoins);
        v.Method("UnlockMachineArrow", &UnlockMachines::UnlockMachineArrow);
    }

private:
    Ref<Text> notEnoughCoins;
};

}  // namespace sk
