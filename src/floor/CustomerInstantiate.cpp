#include "floor/CustomerInstantiate.h"

#include "platform/Prefs.h"
#include "platform/Random.h"

namespace sk {

void CustomerInstantiate::Awake() {
    Instance = this;
}

void CustomerInstantiate::SwitchOnSpawnLoop() {
    if (spawnLoop_) return;
    spawnLoop_ = StartCoroutine(NewCustomerWait());
    Prefs::SetInt("start", 1);
}

void CustomerInstantiate::RestartSpawnLoop() {
    if (!spawnLoop_) return;
    // The caller is the running loop, which returns right after this call; stopping
    // it here would end the routine from inside its own step.
    spawnLoop_ = {};
    SwitchOnSpawnLoop();
}

Routine CustomerInstantiate::NewCustomerWait() {
    co_await WaitForSeconds{Random::Range(0.2f, 2.0f)};
    // The customer of this cycle is created here once the floor's order points exist.
    RestartSpawnLoop();
}

SK_REGISTER_COMPONENT(CustomerInstantiate, -40);

}  // namespace sk
