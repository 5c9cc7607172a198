// One line of a customer's order: the item's name, the quantity still to be
// delivered (it may go below zero) and the item's picture.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"

namespace sk {

struct ItemStringAndQty {
    std::string itemName;
    int32_t itemQty = 0;
    Ref<Sprite> foodSprite;

    template <class V>
    void Reflect(V& v) {
        v.Field("itemName", itemName);
        v.Field("itemQty", itemQty);
        v.Field("foodSprite", foodSprite);
    }
};

}  // namespace sk
