// An order point: where one customer stands while it orders and is served. Its
// trigger volume records the customer that steps onto it; it sends that customer
// out along its exit path once the order is complete.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sk {

class CustomerDataScript;
class OrderDeliveryPointData;

class OrderPlacingPointData : public Component {
    SK_TYPE(OrderPlacingPointData)
public:
    bool IsHasCustomer() const { return HasCustomer; }
    void SetHasCustomerTrue() { HasCustomer = true; }
    void SetHasCustomerFalse() { HasCustomer = false; }
    Transform* GetPointToCome() const { return pointToCome.get(); }
    void SetCustomerDataScript(CustomerDataScript* c) { cusDataScript = c; }
    CustomerDataScript* GetCustomerDataScript() const { return cusDataScript.get(); }
    OrderDeliveryPointData* GetOrderDeliveryPointdata() const { return orderDeliveryPoint.get(); }
    void SetOrderTakenTrue() { orderTaken = true; }
    void SetOrderTakenFalse() { orderTaken = false; }
    bool IsOrderTaken() const { return orderTaken; }
    // Steps the recorded customer back to the approach spot, walks it along the exit
    // path and removes it; the point forgets it at once.
    void MakeCustomerExit();

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("HasCustomer", HasCustomer);
        v.Field("pointToCome", pointToCome);
        v.Field("cusDataScript", cusDataScript);
        v.Field("orderDeliveryPoint", orderDeliveryPoint);
        v.Field("exitPoints", exitPoints);
        v.Field("orderTaken", orderTaken);
        v.Method("SetHasCustomerTrue", &OrderPlacingPointData::SetHasCustomerTrue);
        v.Method("SetHasCustomerFalse", &OrderPlacingPointData::SetHasCustomerFalse);
        v.Method("MakeCustomerExit", &OrderPlacingPointData::MakeCustomerExit);
    }

private:
    Routine CustomerMoveToExit(Ref<CustomerDataScript> c);

    bool HasCustomer = false;
    Ref<Transform> pointToCome;
    Ref<CustomerDataScript> cusDataScript;
    Ref<OrderDeliveryPointData> orderDeliveryPoint;
    std::vector<Ref<Transform>> exitPoints;
    bool orderTaken = false;
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/CustomerDataScript.h"      // IWYU pragma: keep
#include "floor/OrderDeliveryPointData.h"  // IWYU pragma: keep
