// The single order taker: lets one cashier at a time take the waiting customers'
// orders, first come, first served, and sends it from one customer to the next
// until nobody waits.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sk {

class CashierDataScript;
class CashierCentralizationScript;
class OrderPlacingPointData;

class CashierTakeOrder : public Component {
    SK_TYPE(CashierTakeOrder)
public:
    static inline Ref<CashierTakeOrder> Instance;

    // Starts order taking when a cashier is free and nobody takes orders.
    void CalledWhenCustomerLands();
    // Sends the taker on to the next waiting customer, or releases it.
    void SendCashierToOtherCustomerToTakeOrder();
    void SendCashierToTakeOrder();
    CashierDataScript* GetFreeCashierToTakeOrder() const;
    bool IsFreeCashierNeeded() const { return !cashierToTakeOrder; }
    void AddToOrderPrepareList(OrderPlacingPointData& x);
    void AddInstantiatedCustomer(CashierDataScript& c);

    std::vector<Ref<CashierDataScript>>& GetCashiersList() { return cashierDataScriptList; }
    void SetTakingOrderFalse() { TakingOrder = false; }
    void SetTakingOrderTrue() { TakingOrder = true; }
    bool IsTakingOrder() const { return TakingOrder; }
    void SetCashierToTakeOrder(CashierDataScript* c) { cashierToTakeOrder = c; }
    CashierDataScript* GetCashierToTakeOrder() const { return cashierToTakeOrder.get(); }

    // The roster is rebuilt from scratch at start.
    void ClearRoster() { cashierDataScriptList.clear(); }

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("cashierDataScriptList", cashierDataScriptList);
        v.Field("cashierCentralizationScript", cashierCentralizationScript);
        v.Field("cashierToTakeOrder", cashierToTakeOrder);
        v.Field("TakingOrder", TakingOrder);
        v.Method("CalledWhenCustomerLands", &CashierTakeOrder::CalledWhenCustomerLands);
        v.Method("SetTakingOrderFalse", &CashierTakeOrder::SetTakingOrderFalse);
        v.Method("SetTakingOrderTrue", &CashierTakeOrder::SetTakingOrderTrue);
    }

private:
    std::vector<Ref<CashierDataScript>> cashierDataScriptList;
    Ref<CashierCentralizationScript> cashierCentralizationScript;
    Ref<CashierDataScript> cashierToTakeOrder;
    bool TakingOrder = false;
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/CashierCentralizationScript.h"  // IWYU pragma: keep
#include "floor/CashierDataScript.h"            // IWYU pragma: keep
#include "floor/OrderPlacingPointData.h"        // IWYU pragma: keep
