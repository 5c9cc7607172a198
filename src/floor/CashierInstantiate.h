// Creates cashiers from the cashier template at the spawn spot: the rebuild at start
// uses its template, and a hire places a crated cashier that waits for a tap.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace sk {

class CashierPrepareOrder;
class CashierTakeOrder;

class CashierInstantiate : public Component {
    SK_TYPE(CashierInstantiate)
public:
    static inline Ref<CashierInstantiate> Instance;

    Ref<GameObject> cashier;
    Ref<Transform> InstantiationPoint;

    // A crated cashier at the spawn spot; it joins the floor when its crate is tapped.
    // It is counted under "packedcashiers" until then.
    void GiveCashierFromPowerUp();
    // At start: the crated cashiers of an earlier run, back at the spawn spot.
    void RestorePackedCashiers();
    // A crate was tapped: one cashier fewer waits in a crate.
    static void PackedCashierUnpacked();
    // A plain copy of the template at the spawn spot, in no roster.
    void InstantiateCashier();

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("cashier", cashier);
        v.Field("InstantiationPoint", InstantiationPoint);
        v.Field("cashierPrepare", cashierPrepare);
        v.Field("cashierTakeOrder", cashierTakeOrder);
        v.Method("GiveCashierFromPowerUp", &CashierInstantiate::GiveCashierFromPowerUp);
        v.Method("InstantiateCashier", &CashierInstantiate::InstantiateCashier);
    }

private:
    void PlacePackedCashier();

    Ref<CashierPrepareOrder> cashierPrepare;
    Ref<CashierTakeOrder> cashierTakeOrder;
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/CashierPrepareOrder.h"  // IWYU pragma: keep
#include "floor/CashierTakeOrder.h"     // IWYU pragma: keep
