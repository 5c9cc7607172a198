/*
 * Runs the order-taking round with one cashier held in cashierToTakeOrder. A landing customer can
 * start the round; each further step either sends the same cashier to the next queued point or
 * ends the round and returns the cashier to the hand-out. Each point visited is also passed to
 * CashierPrepareOrder for preparation.
 */
#include "floor/CashierTakeOrder.h"

#include "floor/CashierCentralizationScript.h"
#include "floor/CashierDataScript.h"
#include "floor/CashierPrepareOrder.h"
#include "floor/OrderPlacingPointData.h"
#include "floor/OrdersInList.h"

namespace sk {

void CashierTakeOrder::Awake() {
    Instance = this;
}

void CashierTakeOrder::CalledWhenCustomerLands() {
    // During a round the new customer just stays queued, and the round's next step finds it.
    if (GetFreeCashierToTakeOrder() && !TakingOrder) SendCashierToOtherCustomerToTakeOrder();
}

void CashierTakeOrder::SendCashierToOtherCustomerToTakeOrder() {
    if (!cashierCentralizationScript->orderInListScript->IsCustomerOrderTakingListEmpty()) {
        SendCashierToTakeOrder();
        return;
    }
    TakingOrder = false;
    if (IsFreeCashierNeeded()) return;
    // The busy flag must drop before the hand-out below, which skips busy cashiers; otherwise the
    // released taker could not get a unit in this pass.
    cashierToTakeOrder->SetOrderProcessingFalse();
    cashierToTakeOrder.Reset();
    cashierCentralizationScript->cashierPrepareOrderScript->DistributeOrderAmongFreeCashiers();
}

void CashierTakeOrder::SendCashierToTakeOrder() {
    TakingOrder = true;
    // A taker already on its round is kept although it is marked busy. Without one, a cashier must
    // be free, which CalledWhenCustomerLands checks first.
    if (!cashierToTakeOrder) cashierToTakeOrder = GetFreeCashierToTakeOrder();
    CashierDataScript& taker = *cashierToTakeOrder;
    taker.SetOrderProcessingTrue();
    OrdersInList& queue = *cashierCentralizationScript->orderInListScript;
    OrderPlacingPointData& p = queue.GetFirstOrderPlacingPoint();
    queue.RemoveFromCustomerOrderTakingList(p);
    AddToOrderPrepareList(p);
    taker.GoToTakeOrder(p);
}

CashierDataScript* CashierTakeOrder::GetFreeCashierToTakeOrder() const {
    for (const auto& c : cashierDataScriptList)
        if (c && !c->IsOrderProcessing()) return c.get();
    return nullptr;
}

void CashierTakeOrder::AddToOrderPrepareList(OrderPlacingPointData& x) {
    cashierCentralizationScript->cashierPrepareOrderScript->AddToOrdersToPrepareList(x);
}

void CashierTakeOrder::AddInstantiatedCustomer(CashierDataScript& c) {
    cashierDataScriptList.push_back(&c);
}

SK_REGISTER_COMPONENT(CashierTakeOrder, -35);

}  // namespace sk
