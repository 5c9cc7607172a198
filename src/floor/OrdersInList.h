// The queue of order points whose customer has landed and waits for a cashier to
// take the order, oldest first.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sk {

class OrderPlacingPointData;
class CashierCentralizationScript;

class OrdersInList : public Component {
    SK_TYPE(OrdersInList)
public:
    static inline Ref<OrdersInList> Instance;

    void AddToCustomerOrderTakingList(OrderPlacingPointData& x);
    void RemoveFromCustomerOrderTakingList(OrderPlacingPointData& x);
    bool IsCustomerOrderTakingListEmpty() const { return cusOrderTakingList.empty(); }
    // Only called on a non-empty queue.
    OrderPlacingPointData& GetFirstOrderPlacingPoint() const;
    std::vector<Ref<OrderPlacingPointData>>& GetOrderTakingPointDataList() {
        return cusOrderTakingList;
    }
    void ClearOrderTakingList() { cusOrderTakingList.clear(); }

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("cusOrderTakingList", cusOrderTakingList);
        v.Field("cashierCentralizationScript", cashierCentralizationScript);
        v.Method("ClearOrderTakingList", &OrdersInList::ClearOrderTakingList);
    }

private:
    std::vector<Ref<OrderPlacingPointData>> cusOrderTakingList;
    Ref<CashierCentralizationScript> cashierCentralizationScript;
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/CashierCentralizationScript.h"  // IWYU pragma: keep
#include "floor/OrderPlacingPointData.h"        // IWYU pragma: keep
