/*
 * Turns order points into single units and gives them to idle cashiers, strictly from the front of
 * one list. Points collect through AddToOrdersToPrepareList, ExtractAllOrderFromList turns them
 * into units at the tail, and DistributeOrderAmongFreeCashiers starts the trips. The busy flag on
 * each cashier decides who can receive a unit. The same component rebuilds the roster from the
 * stored count in Start, filling its own list and the one of CashierTakeOrder together.
 */
#include "floor/CashierPrepareOrder.h"

#include <string>

#include "floor/CashierCentralizationScript.h"
#include "floor/CashierDataScript.h"
#include "floor/CashierInstantiate.h"
#include "floor/CashierTakeOrder.h"
#include "floor/CustomerDataScript.h"
#include "floor/OrderDeliveryPointData.h"
#include "floor/OrderPlacingPointData.h"
#include "floor/RemoveCashierBox.h"
#include "menus/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"
#include "platform/tween/TweenAnimation.h"
#include "stands/MainMachine.h"
#include "state/GameManager.h"
#include "state/ItemNames.h"
#include "state/prefs.h"

namespace sk {

void CashierPrepareOrder::Awake() {
    Instance = this;
}

void CashierPrepareOrder::OnEnable() {
    // Paired with the removal in OnDisable, so a disabled component no longer answers the event.
    UIManager::DeletePref.Add(this, &CashierPrepareOrder::DeletePrefsNow);
}

void CashierPrepareOrder::OnDisable() {
    UIManager::DeletePref.Remove(this, &CashierPrepareOrder::DeletePrefsNow);
}

void CashierPrepareOrder::Start() {
    // An unset count reads as 1, so a first run builds one cashier. A stored 0 takes the other
    // branch, which stores the size of the roster as it stands.
    if (LoadCashierPref() != 0)
        MakeCashierFromPref();
    else
        SaveCashierPref();
    // Crated cashiers come back separately and join no roster here, so numberOfCashier does not
    // include them.
    if (CashierInstantiate* spawner = CashierInstantiate::Instance.get())
        spawner->RestorePackedCashiers();
}

// ---- orders ----

void CashierPrepareOrder::AddToOrdersToPrepareList(OrderPlacingPointData& x) {
    OrdersToPreparelist.push_back(&x);
}

void CashierPrepareOrder::ExtractAllOrderFromList() {
    // Taken by value: an extraction that fails on a missing customer must not leave
    // the list half walked and still full.
    auto points = std::move(OrdersToPreparelist);
    OrdersToPreparelist.clear();
    for (const auto& point : points) ExtractOrderFromPlacingPoint(*point);
}

// Lines with quantities 2 and 1 become three units, all bound for the same counter. A line with
// quantity zero adds nothing. The customer must already have its order, because the template is
// read through it.
void CashierPrepareOrder::ExtractOrderFromPlacingPoint(OrderPlacingPointData& x) {
    CustomerDataScript* customer = x.GetCustomerDataScript();
    if (!customer) ThrowMissingReference("CustomerDataScript");
    const OrderSO& order = *customer->GetOrderOfCustoemr();
    Ref<OrderDeliveryPointData> counter = x.GetOrderDeliveryPointdata();
    for (const ItemData& line : order.GetItemsDataList()) {
        std::string name = ItemNameText(line.item->GetNameOfItem());
        for (int32_t i = 0; i < line.qty; ++i) extractedOrderList.push_back({name, counter});
    }
}

// The head is read again for each idle cashier, since every hand-out brings a new unit to the
// front. Only the head is tried: while its stand has no free point, the units behind it wait too,
// even if their own stands are free.
void CashierPrepareOrder::DistributeOrderAmongFreeCashiers() {
    if (IsExtractedOrderNull()) return;
    for (const auto& cashier : cashierDataScriptList) {
        if (!cashier || cashier->IsOrderProcessing()) continue;
        ExtractedOrder* head = GetFirstExtractedOrder();
        if (!head || !IsPointAvailable(head->itemName)) continue;
        // Copied before the removal, because head points into the vector and the erase shifts or
        // ends the element it refers to.
        std::string itemName = head->itemName;
        Ref<OrderDeliveryPointData> counter = head->orderDeliveryPoint;
        RemoveFirstExtractedItem(*head);
        cashier->GoToPrepareOrder(itemName, *counter);
        cashier->SetOrderProcessingTrue();
    }
}

void CashierPrepareOrder::HandOutAfterFloorChange() {
    if (CashierPrepareOrder* floor = Instance.get()) floor->DistributeOrderAmongFreeCashiers();
}

bool CashierPrepareOrder::IsPointAvailable(std::string_view nameItem) const {
    // An item without a stand in the registry can never be made: its unit waits
    // rather than ending the hand-out with a fault.
    MainMachine* stand = GameManager::Instance->GetMainMachine(nameItem);
    return stand && stand->GetFreeMachinePoint() != nullptr;
}

// The pointer holds only until the list next changes.
ExtractedOrder* CashierPrepareOrder::GetFirstExtractedOrder() {
    return extractedOrderList.empty() ? nullptr : &extractedOrderList.front();
}

void CashierPrepareOrder::RemoveFirstExtractedItem(const ExtractedOrder& x) {
    for (auto it = extractedOrderList.begin(); it != extractedOrderList.end(); ++it) {
        // Compares addresses, not contents, since several units can have the same item and
        // counter. The argument must therefore be the list's own element; a copy would match
        // nothing and leave the list as it is.
        if (&*it == &x) {
            extractedOrderList.erase(it);
            return;
        }
    }
}

// ---- roster ----

void CashierPrepareOrder::AddInstantiatedCustomer(CashierDataScript& c) {
    // The list is not searched for duplicates, so each cashier must be added once to keep the
    // stored count right.
    cashierDataScriptList.push_back(&c);
    SaveCashierPref();
}

void CashierPrepareOrder::SaveCashierPref() {
    Prefs::SetInt(prefs::numberOfCashier, int(cashierDataScriptList.size()));
}

int CashierPrepareOrder::LoadCashierPref() const {
    return Prefs::GetInt(prefs::numberOfCashier, 1);
}

void CashierPrepareOrder::MakeCashierFromPref() {
    // Read once before the loop, because each AddInstantiatedCustomer call overwrites the stored
    // count with the growing roster size. With 3 stored, the loop writes 1, 2 and 3; reading the
    // count again each turn would end it after the first cashier.
    int n = LoadCashierPref();
    cashierDataScriptList.clear();
    CashierTakeOrder::Instance->ClearRoster();
    for (int i = 0; i < n; ++i) {
        Log::Info(std::to_string(i));
        CashierInstantiate& spawner = *CashierInstantiate::Instance;
        GameObject& copy = Instantiate(*spawner.cashier);
        Log::Info(copy.name, &copy);
        copy.transform().SetPosition(spawner.InstantiationPoint->position());
        CashierDataScript* c = copy.GetComponent<CashierDataScript>();
        if (!c) ThrowMissingReference("CashierDataScript");
        RemoveCashierBox& b = *c->GetBoxScript();
        // Puts the copy straight into its working state with the crate hidden, where
        // PlacePackedCashier shows the crate instead.
        b.cashierDataScript->SetEnabled(true);
        b.cashierAnim->SetEnabled(true);
        b.box->SetActive(false);
        CashierPrepareOrder::Instance->AddInstantiatedCustomer(*c);
        CashierTakeOrder::Instance->AddInstantiatedCustomer(*c);
    }
    // Runs after the loop, so units already waiting can go to any of the new cashiers.
    DistributeOrderAmongFreeCashiers();
}

// Only the stored counts go; the cashiers on the floor stay. The next start reads 1 for the roster
// and 0 for the crates, unless a later save writes them again.
void CashierPrepareOrder::DeletePrefsNow() {
    Prefs::DeleteKey(prefs::numberOfCashier);
    Prefs::DeleteKey(prefs::packedCashiers);
}

SK_REGISTER_COMPONENT(CashierPrepareOrder, -35);

}  // namespace sk
