// The customer spawner. Its spawn loop is switched on by the first opened crate and
// then runs one cycle after another for the life of the scene; the stored "start"
// carries the on state to the next start of the level. Each cycle sends at most one
// new customer to the first free order point while the cap allows.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "state/SO_LVL.h"

namespace sk {

class CustomerDataScript;
class CustomerFollowWaypoints;
class OrderPlacingPointData;

class CustomerInstantiate : public Component {
    SK_TYPE(CustomerInstantiate)
public:
    static inline Ref<CustomerInstantiate> Instance;

    Ref<CustomerDataScript> customerNew;
    Ref<Transform> instantiatePointCustomer;
    Ref<CustomerFollowWaypoints> cusFollowWayPoint;
    Ref<SO_LVL> level_So;
    int32_t maxCustomers = 0;
    std::vector<Ref<OrderPlacingPointData>> orderPlacingPointList;

    // Starts the spawn loop and stores "start" = 1, unless a loop is running (then
    // nothing happens and nothing is stored).
    void SwitchOnSpawnLoop();
    bool IsSpawnLoopRunning() const { return bool(spawnLoop_); }
    // The cap: the stored raise when there is one, else the level's.
    void SetMaxCustomer();
    // One more customer at a time, stored under "maxcustomers".
    void IncreaseMaxCustomer();
    // The first order point of the list without a customer, or nullptr.
    OrderPlacingPointData* GetFreeOrderPoint() const;
    void InstantiateCustomer(OrderPlacingPointData& customerOrderPoint);
    void DeletePrefs();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("customerNew", customerNew);
        v.Field("instantiatePointCustomer", instantiatePointCustomer);
        v.Field("cusFollowWayPoint", cusFollowWayPoint);
        v.Field("level_So", level_So);
        v.Field("maxCustomers", maxCustomers);
        v.Field("orderPlacingPointList", orderPlacingPointList);
        v.Method("SwitchOnSpawnLoop", &CustomerInstantiate::SwitchOnSpawnLoop);
        v.Method("SetMaxCustomer", &CustomerInstantiate::SetMaxCustomer);
        v.Method("IncreaseMaxCustomer", &CustomerInstantiate::IncreaseMaxCustomer);
        v.Method("DeletePrefs", &CustomerInstantiate::DeletePrefs);
    }

private:
    Routine NewCustomerWait();
    // Called by the loop at the end of its cycle: the running loop ends with that
    // cycle and a fresh one starts at once.
    void RestartSpawnLoop();
    CustomerDataScript* GetCustomerDataScript(GameObject& newCustomer) const;

    RoutineHandle spawnLoop_;
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/CustomerDataScript.h"       // IWYU pragma: keep
#include "floor/CustomerFollowWaypoints.h"  // IWYU pragma: keep
#include "floor/OrderPlacingPointData.h"    // IWYU pragma: keep
