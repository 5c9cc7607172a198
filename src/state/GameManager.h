// The registry of the scene's stands, bought or not, in authored order: finds a
// stand by item name and decides whether the next-level arrow is shown.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "state/SO_LVL.h"

namespace sk {

class MainMachine;

class GameManager : public Component {
    SK_TYPE(GameManager)
public:
    static inline Ref<GameManager> Instance;

    Ref<SO_LVL> levelSo;

    // The first stand of the list whose item name is `itemName`; nullptr when none.
    MainMachine* GetMainMachine(std::string_view itemName) const;
    const std::vector<Ref<MainMachine>>& GetMainMachineList() const { return mainMachinesList; }
    const Ref<Transform>& GetCustomerExitpoint() const { return ExitPointCustomer; }
    void NextLevelPossible();

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("ExitPointCustomer", ExitPointCustomer);
        v.Field("mainMachinesList", mainMachinesList);
        v.Field("levelSo", levelSo);
        v.Method("NextLevelPossible", &GameManager::NextLevelPossible);
    }

private:
    Ref<Transform> ExitPointCustomer;
    std::vector<Ref<MainMachine>> mainMachinesList;
};

}  // namespace sk
