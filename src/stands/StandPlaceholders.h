// Stand-related types without behaviour, kept so authored scenes may carry them:
// a component with empty steps, a marker component and an unused interface.
#pragma once

#include "platform/core/Component.h"

namespace sk {

class LevelUpMachine : public Component {
    SK_TYPE(LevelUpMachine)
public:
    void Start() override {}
    void Update() override {}
};

class MachineStats : public Component {
    SK_TYPE(MachineStats)
};

class IUnlockMachine {
public:
    virtual ~IUnlockMachine() = default;
    virtual void UnlockMachine() = 0;
};

}  // namespace sk
