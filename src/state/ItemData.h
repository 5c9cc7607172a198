// One line of an order template: an item and how many units of it.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "state/Items.h"

namespace sk {

struct ItemData {
    Ref<Items> item;
    int32_t qty = 0;

    template <class V>
    void Reflect(V& v) {
        v.Field("item", item);
        v.Field("qty", qty, 1, 100);
    }
};

}  // namespace sk
