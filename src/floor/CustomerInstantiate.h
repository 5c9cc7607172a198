// The customer spawner. Its spawn loop is switched on by the first opened crate and
// then runs one cycle after another for the life of the scene; the stored "start"
// carries the on state to the next start of the level.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "state/SO_LVL.h"

namespace sk {

class CustomerInstantiate : public Component {
    SK_TYPE(CustomerInstantiate)
public:
    static inline Ref<CustomerInstantiate> Instance;

    Ref<SO_LVL> level_So;
    int32_t maxCustomers = 0;

    // Starts the spawn loop and stores "start" = 1, unless a loop is running (then
    // nothing happens and nothing is stored).
    void SwitchOnSpawnLoop();
    bool IsSpawnLoopRunning() const { return bool(spawnLoop_); }

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("level_So", level_So);
        v.Field("maxCustomers", maxCustomers);
        v.Method("SwitchOnSpawnLoop", &CustomerInstantiate::SwitchOnSpawnLoop);
    }

private:
    Routine NewCustomerWait();
    // Called by the loop at the end of its cycle: the running loop ends with that
    // cycle and a fresh one starts at once.
    void RestartSpawnLoop();

    RoutineHandle spawnLoop_;
};

}  // namespace sk
