// One stand managed by the stand purchase: the stand, its display table, its unlock
// panel with the buy button, and the arrow that tells the price can be paid.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace sk {

class MainMachine;

struct MachineDetails {
    Ref<MainMachine> mainMachine;
    Ref<GameObject> displayTable;
    Ref<GameObject> UnlockGameObject;
    Ref<Button> unlockButton;
    Ref<Image> uparrow;

    template <class V>
    void Reflect(V& v) {
        v.Field("mainMachine", mainMachine);
        v.Field("displayTable", displayTable);
        v.Field("UnlockGameObject", UnlockGameObject);
        v.Field("unlockButton", unlockButton);
        v.Field("uparrow", uparrow);
    }
};

}  // namespace sk
