#include "state/OrderManager.h"

#include "platform/Random.h"
#include "stands/MainMachine.h"
#include "state/GameManager.h"

namespace sk {

void OrderManager::Awake() {
    Instance = this;
}

Ref<OrderSO> OrderManager::GetOrderSo() const {
    const std::vector<Ref<OrderSO>>& orders = levelSo->GetOrdersList();
    const Ref<OrderSO>& drawn = orders.at(size_t(Random::Range(0, int(orders.size()))));
    ItemNames first = drawn->GetItemsDataList().at(0).item->GetNameOfItem();
    for (const Ref<MainMachine>& m : GameManager::Instance->GetMainMachineList()) {
        if (m->GetItemName() != first) continue;
        for (const MachinePoints& p : m->GetMachinePointsList())
            if (p.isUnlocked) return drawn;
    }
    return orders.at(0);
}

SK_REGISTER_COMPONENT(OrderManager, -90);

}  // namespace sk
