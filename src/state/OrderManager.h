// Picks the order template of each new customer from the level's templates.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "state/OrderSO.h"
#include "state/SO_LVL.h"

namespace sk {

class OrderManager : public Component {
    SK_TYPE(OrderManager)
public:
    static inline Ref<OrderManager> Instance;

    // A random template whose every line the floor can serve (a bought stand with an
    // unlocked service point); when the drawn one cannot be served, the first one
    // that can; when none can, the level's first template.
    Ref<OrderSO> GetOrderSo() const;

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("levelSo", levelSo);
    }

private:
    Ref<SO_LVL> levelSo;
};

}  // namespace sk
