#include "state/OrderManager.h"

#include "platform/scene/Random.h"
#include "stands/MainMachine.h"
#include "state/GameManager.h"
#include "state/ItemNames.h"

namespace sk {

namespace {

// An item can be served when the stand the floor would send it to is bought and has
// an unlocked service point.
bool CanServe(ItemNames item) {
    MainMachine* stand = GameManager::Instance->GetMainMachine(ItemNameText(item));
    if (!stand || !stand->enabled()) return false;
    for (const MachinePoints& p : stand->GetMachinePointsList())
        if (p.isUnlocked) return true;
    return false;
}

// Every line that asks for something must be servable: one unit that no stand can
// make waits at the head of the floor's queue and holds up every unit behind it.
bool CanServe(const OrderSO& order) {
    for (const ItemData& line : order.GetItemsDataList())
        if (line.qty > 0 && !CanServe(line.item->GetNameOfItem())) return false;
    return true;
}

}  // namespace

void OrderManager::Awake() {
    Instance = this;
}

Ref<OrderSO> OrderManager::GetOrderSo() const {
    const std::vector<Ref<OrderSO>>& orders = levelSo->GetOrdersList();
    const Ref<OrderSO>& drawn = orders.at(size_t(Random::Range(0, int(orders.size()))));
    if (CanServe(*drawn)) return drawn;
    for (const Ref<OrderSO>& order : orders)
        if (CanServe(*order)) return order;
    return orders.at(0);
}

SK_REGISTER_COMPONENT(OrderManager, -90);

}  // namespace sk
