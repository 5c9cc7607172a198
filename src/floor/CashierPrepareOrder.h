// The floor's hand-out: the orders taken for preparation, their split into units
// (one per piece ordered) and the hand-out of the head unit to free cashiers while
// its stand has a free service point. Also keeps the cashier roster and its stored
// count, rebuilt at start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "floor/ExtractedOrder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sk {

class CashierDataScript;
class CashierCentralizationScript;
class OrderPlacingPointData;

class CashierPrepareOrder : public Component {
    SK_TYPE(CashierPrepareOrder)
public:
    static inline Ref<CashierPrepareOrder> Instance;

    // ---- orders ----
    void AddToOrdersToPrepareList(OrderPlacingPointData& x);
    void ExtractAllOrderFromList();
    void ExtractOrderFromPlacingPoint(OrderPlacingPointData& x);
    void DistributeOrderAmongFreeCashiers();
    // A hand-out after something that can let the head unit go: a service point
    // unlocked, a stand bought, a cashier joining the floor. Does nothing in a scene
    // without a service floor.
    static void HandOutAfterFloorChange();
    bool IsPointAvailable(std::string_view nameItem) const;
    bool IsExtractedOrderNull() const { return extractedOrderList.empty(); }
    // The head unit, or nullptr when none waits.
    ExtractedOrder* GetFirstExtractedOrder();
    void RemoveFirstExtractedItem(const ExtractedOrder& x);

    // ---- roster ----
    void AddInstantiatedCustomer(CashierDataScript& c);
    void SaveCashierPref();
    int LoadCashierPref() const;
    void MakeCashierFromPref();
    void DeletePrefsNow();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("cashierDataScriptList", cashierDataScriptList);
        v.Field("OrdersToPreparelist", OrdersToPreparelist);
        v.Field("extractedOrderList", extractedOrderList);
        v.Field("cashierCentralizationScript", cashierCentralizationScript);
        v.Method("ExtractAllOrderFromList", &CashierPrepareOrder::ExtractAllOrderFromList);
        v.Method("DistributeOrderAmongFreeCashiers",
                 &CashierPrepareOrder::DistributeOrderAmongFreeCashiers);
        v.Method("SaveCashierPref", &CashierPrepareOrder::SaveCashierPref);
        v.Method("MakeCashierFromPref", &CashierPrepareOrder::MakeCashierFromPref);
        v.Method("DeletePrefsNow", &CashierPrepareOrder::DeletePrefsNow);
    }

private:
    std::vector<Ref<CashierDataScript>> cashierDataScriptList;
    std::vector<Ref<OrderPlacingPointData>> OrdersToPreparelist;
    std::vector<ExtractedOrder> extractedOrderList;
    Ref<CashierCentralizationScript> cashierCentralizationScript;
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/CashierCentralizationScript.h"  // IWYU pragma: keep
#include "floor/CashierDataScript.h"            // IWYU pragma: keep
#include "floor/OrderPlacingPointData.h"        // IWYU pragma: keep
