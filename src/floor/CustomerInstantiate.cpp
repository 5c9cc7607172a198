/*
 * Brings in customers through a coroutine that waits, counts the occupied order points, perhaps
 * spawns, and then replaces itself with a fresh coroutine. Two stored integers steer it: "start"
 * makes Start resume the loop, and "maxcustomers" overrides the level's cap. While the component
 * is enabled it listens to UIManager::DeletePref, which clears both.
 */
#include "floor/CustomerInstantiate.h"

#include <string>

#include "floor/CustomerDataScript.h"
#include "floor/CustomerFollowWaypoints.h"
#include "floor/OrderPlacingPointData.h"
#include "menus/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"
#include "platform/scene/Random.h"

namespace sk {

void CustomerInstantiate::Awake() {
    Instance = this;
}

void CustomerInstantiate::OnEnable() {
    UIManager::DeletePref.Add(this, &CustomerInstantiate::DeletePrefs);
}

void CustomerInstantiate::OnDisable() {
    UIManager::DeletePref.Remove(this, &CustomerInstantiate::DeletePrefs);
}

void CustomerInstantiate::Start() {
    Log::Info("called");
    SetMaxCustomer();
    if (Prefs::GetInt("start") == 1) SwitchOnSpawnLoop();
}

void CustomerInstantiate::SwitchOnSpawnLoop() {
    // A set handle means a loop is running; a second one beside it would spawn on its own timer as
    // well.
    if (spawnLoop_) return;
    spawnLoop_ = StartCoroutine(NewCustomerWait());
    Prefs::SetInt("start", 1);
}

void CustomerInstantiate::SetMaxCustomer() {
    int stored = Prefs::GetInt("maxcustomers");
    // Zero counts as nothing stored, so the level's own cap applies until the first raise.
    if (stored != 0) {
        maxCustomers = stored;
        Log::Info("pref found");
    } else {
        Log::Info("pref not found");
        maxCustomers = level_So->GetMaxCustomer();
    }
}

void CustomerInstantiate::IncreaseMaxCustomer() {
    maxCustomers += 1;
    Log::Info("setting pref");
    Prefs::SetInt("maxcustomers", maxCustomers);
    Log::Info(std::to_string(Prefs::GetInt("maxcustomers")));
}

void CustomerInstantiate::RestartSpawnLoop() {
    if (!spawnLoop_) return;
    // Called from the loop's own last step: the engine ends that routine once the
    // step returns.
    StopCoroutine(spawnLoop_);
    // The handle has to be emptied first: SwitchOnSpawnLoop returns at once while it is set, and
    // the loop would end here.
    spawnLoop_ = {};
    SwitchOnSpawnLoop();
}

OrderPlacingPointData* CustomerInstantiate::GetFreeOrderPoint() const {
    for (const auto& point : orderPlacingPointList)
        if (point && !point->IsHasCustomer()) return point.get();
    return nullptr;
}

Routine CustomerInstantiate::NewCustomerWait() {
    co_await WaitForSeconds{Random::Range(0.2f, 2.0f)};
    int occupied = 0;
    for (const auto& point : orderPlacingPointList)
        if (point && point->IsHasCustomer()) ++occupied;
    OrderPlacingPointData* free = GetFreeOrderPoint();
    // With a cap of 3 and two points taken, a customer is sent; with three taken, the cycle only
    // starts the next wait.
    if (free && occupied < maxCustomers) {
        // The point is claimed before the customer exists, so the next cycle, at least 0.2 s
        // later, cannot pick it again while this customer is still walking.
        free->SetHasCustomerTrue();
        InstantiateCustomer(*free);
    }
    RestartSpawnLoop();
}

void CustomerInstantiate::InstantiateCustomer(OrderPlacingPointData& customerOrderPoint) {
    GameObject& copy = Instantiate(customerNew->gameObject());
    copy.transform().SetPosition(instantiatePointCustomer->position());
    copy.transform().SetRotation(Quaternion::identity());
    CustomerDataScript* customer = GetCustomerDataScript(copy);
    if (!customer) ThrowMissingReference("CustomerDataScript");
    CustomerFollowWaypoints::Instance->CustomerFollowWayPoint(*customer, customerOrderPoint);
}

CustomerDataScript* CustomerInstantiate::GetCustomerDataScript(GameObject& newCustomer) const {
    return newCustomer.GetComponent<CustomerDataScript>();
}

void CustomerInstantiate::DeletePrefs() {
    Prefs::DeleteKey("start");
    Prefs::DeleteKey("maxcustomers");
}

SK_REGISTER_COMPONENT(CustomerInstantiate, -40);

}  // namespace sk
