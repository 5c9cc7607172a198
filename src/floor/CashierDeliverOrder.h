// Holder of the delivery side of the floor; it only points back at the floor's
// central holder.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sk {

class CashierCentralizationScript;

class CashierDeliverOrder : public Component {
    SK_TYPE(CashierDeliverOrder)
public:
    Ref<CashierCentralizationScript> cashierCentralizationScript;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("cashierCentralizationScript", cashierCentralizationScript);
    }
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/CashierCentralizationScript.h"  // IWYU pragma: keep
