// One service point of a stand: where a cashier prepares a unit, with its animation,
// food template, table and crate, and whether it is unlocked and in use.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenAnimation.h"

namespace sk {

class MainMachine;

struct MachinePoints {
    Ref<MainMachine> mainMachine;
    Ref<TweenAnimation> machineAnim;
    Ref<GameObject> foodObject;
    bool isOccupied = false;
    bool isUnlocked = false;
    Ref<Transform> point;
    Ref<GameObject> table;
    Ref<GameObject> box;

    template <class V>
    void Reflect(V& v) {
        v.Field("mainMachine", mainMachine);
        v.Field("machineAnim", machineAnim);
        v.Field("foodObject", foodObject);
        v.Field("isOccupied", isOccupied);
        v.Field("isUnlocked", isUnlocked);
        v.Field("point", point);
        v.Field("table", table);
        v.Field("box", box);
    }
};

}  // namespace sk
