// One unit of work: one piece of an item, and the counter spot it is carried to.
#pragma once

#include <string>

#include "platform/core/Ref.h"

namespace sk {

class OrderDeliveryPointData;

struct ExtractedOrder {
    std::string itemName;
    Ref<OrderDeliveryPointData> orderDeliveryPoint;

    template <class V>
    void Reflect(V& v) {
        v.Field("itemName", itemName);
        v.Field("orderDeliveryPoint", orderDeliveryPoint);
    }
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/OrderDeliveryPointData.h"  // IWYU pragma: keep
