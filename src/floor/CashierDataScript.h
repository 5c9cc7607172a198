// One cashier: its busy flag, its three kinds of trip (taking an order, preparing a
// unit at a stand's service point, carrying it to the counter) and the payout of a
// delivered unit.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "stands/MachinePoints.h"

namespace sk {

class CashierCanvas;
class CustomerDataScript;
class OrderDeliveryPointData;
class OrderPlacingPointData;
class RemoveCashierBox;
class MainMachine;

class CashierDataScript : public Component {
    SK_TYPE(CashierDataScript)
public:
    Ref<GameObject> box;

    bool IsOrderProcessing() const { return processingOrder; }
    void SetOrderProcessingTrue() { processingOrder = true; }
    void SetOrderProcessingFalse() { processingOrder = false; }

    // Each trip starts its tweens and returns at once.
    void GoToTakeOrder(OrderPlacingPointData& p);
    void GoToPrepareOrder(const std::string& itemName, OrderDeliveryPointData& orederDeliveryPoint);
    void GoToDeliverOrder();

    void TurnOffCustomerCanvas(CustomerDataScript& c);
    void TurnOnCustomerCanvas();
    CashierCanvas* GetCashierCanvas() const { return cashierCanvas.get(); }
    RemoveCashierBox* GetBoxScript() const { return cashierBox.get(); }

    // The bars' end steps that belong to the trips, run by the cashier's canvas.
    void OnOrderTakingBarFull();
    void OnPreparingBarFull();

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("box", box);
        v.Field("coinPartilce", coinPartilce);
        v.Field("cashierBox", cashierBox);
        v.Field("orderCarryPoint", orderCarryPoint);
        v.Field("processingOrder", processingOrder);
        v.Field("cashierCanvas", cashierCanvas);
        v.Field("NewCusDataScript", NewCusDataScript);
        v.Field("newOrderPlacingData", newOrderPlacingData);
        v.Field("orderDeliveryPoint", orderDeliveryPoint);
        v.Field("newMachinePoint", newMachinePoint);
        v.Field("newMachineStand", newMachineStand);
        v.Field("newMachinePointIndex", newMachinePointIndex);
        v.Field("sharedItemName", sharedItemName);
        v.Field("itemName", itemName);
        v.Method("SetOrderProcessingTrue", &CashierDataScript::SetOrderProcessingTrue);
        v.Method("SetOrderProcessingFalse", &CashierDataScript::SetOrderProcessingFalse);
        v.Method("TurnOnCustomerCanvas", &CashierDataScript::TurnOnCustomerCanvas);
    }

private:
    void FillLoadingCanvas(float x);
    void Payout(MainMachine& stand, OrderPlacingPointData* point, CustomerDataScript* customer,
                GameObject* food);

    Ref<ParticleSystem> coinPartilce;
    Ref<RemoveCashierBox> cashierBox;
    Ref<Transform> orderCarryPoint;
    bool processingOrder = false;
    Ref<CashierCanvas> cashierCanvas;
    Ref<CustomerDataScript> NewCusDataScript;
    Ref<OrderPlacingPointData> newOrderPlacingData;
    Ref<OrderDeliveryPointData> orderDeliveryPoint;
    // The claimed service point lives in its stand's list: it is kept as the stand
    // and the point's index there, and named by the point's table object.
    Ref<GameObject> newMachinePoint;
    Ref<MainMachine> newMachineStand;
    int newMachinePointIndex = -1;
    std::string sharedItemName;
    std::string itemName;
    MachinePoints& ClaimedPoint() const;
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/CashierCanvas.h"           // IWYU pragma: keep
#include "floor/CustomerDataScript.h"      // IWYU pragma: keep
#include "floor/OrderDeliveryPointData.h"  // IWYU pragma: keep
#include "floor/OrderPlacingPointData.h"   // IWYU pragma: keep
#include "floor/RemoveCashierBox.h"        // IWYU pragma: keep
#include "stands/MainMachine.h"            // IWYU pragma: keep
