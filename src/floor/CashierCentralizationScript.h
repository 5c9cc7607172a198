// Holds the floor's three dispatch managers and the delivery holder, so that the
// order taker reaches the queue and the preparation list through one object.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sk {

class OrdersInList;
class CashierTakeOrder;
class CashierPrepareOrder;
class CashierDeliverOrder;

class CashierCentralizationScript : public Component {
    SK_TYPE(CashierCentralizationScript)
public:
    Ref<OrdersInList> orderInListScript;
    Ref<CashierTakeOrder> cashierToTakeOrderScript;
    Ref<CashierPrepareOrder> cashierPrepareOrderScript;
    Ref<CashierDeliverOrder> cashierDeliverOrderScript;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("orderInListScript", orderInListScript);
        v.Field("cashierToTakeOrderScript", cashierToTakeOrderScript);
        v.Field("cashierPrepareOrderScript", cashierPrepareOrderScript);
        v.Field("cashierDeliverOrderScript", cashierDeliverOrderScript);
    }
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/CashierDeliverOrder.h"  // IWYU pragma: keep
#include "floor/CashierPrepareOrder.h"  // IWYU pragma: keep
#include "floor/CashierTakeOrder.h"     // IWYU pragma: keep
#include "floor/OrdersInList.h"         // IWYU pragma: keep
