/*
 * Keeps the waiting order points in order of arrival: additions go to the back, and reading the
 * front leaves it in the queue.
 */
#include "floor/OrdersInList.h"

#include "floor/CashierCentralizationScript.h"
#include "floor/OrderPlacingPointData.h"

namespace sk {

void OrdersInList::Awake() {
    Instance = this;
}

void OrdersInList::AddToCustomerOrderTakingList(OrderPlacingPointData& x) {
    cusOrderTakingList.push_back(&x);
}

void OrdersInList::RemoveFromCustomerOrderTakingList(OrderPlacingPointData& x) {
    for (auto it = cusOrderTakingList.begin(); it != cusOrderTakingList.end(); ++it) {
        // Compares identity and erases one entry at most; a point that is not queued changes
        // nothing.
        if (it->get() == &x) {
            cusOrderTakingList.erase(it);
            return;
        }
    }
}

OrderPlacingPointData& OrdersInList::GetFirstOrderPlacingPoint() const {
    return *cusOrderTakingList.front();
}

SK_REGISTER_COMPONENT(OrdersInList, -35);

}  // namespace sk
