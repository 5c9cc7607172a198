// The shared walk of arriving customers: every customer follows the same waypoints,
// then walks to its order point's approach spot and steps onto the point.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sk {

class CustomerDataScript;
class OrderPlacingPointData;

class CustomerFollowWaypoints : public Component {
    SK_TYPE(CustomerFollowWaypoints)
public:
    static inline Ref<CustomerFollowWaypoints> Instance;

    void CustomerFollowWayPoint(CustomerDataScript& cusNew,
                                OrderPlacingPointData& customerOrderPoint);
    void MoveToLandingPoint(CustomerDataScript& cusNew, OrderPlacingPointData& customerOrderPoint);

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("cusWayPointList", cusWayPointList);
        v.Field("CustomerExitPoint", CustomerExitPoint);
    }

private:
    Routine MoveOnWayPoints(Ref<CustomerDataScript> cusNew, Ref<OrderPlacingPointData> point);

    std::vector<Ref<Transform>> cusWayPointList;
    Ref<Transform> CustomerExitPoint;
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/CustomerDataScript.h"     // IWYU pragma: keep
#include "floor/OrderPlacingPointData.h"  // IWYU pragma: keep
