// A counter spot: where a cashier stands to take an order point's order and hand
// over its food, with the approach spot in front of it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace sk {

class OrderPlacingPointData;

class OrderDeliveryPointData : public Component {
    SK_TYPE(OrderDeliveryPointData)
public:
    OrderPlacingPointData* GetOrderPlacingPoint() const { return orderPlacingPoint.get(); }
    Transform* GetComeToDeliverPoint() const { return comeToDeliverPoint.get(); }

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("orderPlacingPoint", orderPlacingPoint);
        v.Field("comeToDeliverPoint", comeToDeliverPoint);
    }

private:
    Ref<OrderPlacingPointData> orderPlacingPoint;
    Ref<Transform> comeToDeliverPoint;
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/OrderPlacingPointData.h"  // IWYU pragma: keep
