// The ten food items. A value's name keys a stand's saved data, tags its crates,
// names order lines and finds a stand in the registry.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Reflection.h"

namespace sk {

enum class ItemNames : int32_t {
    lemonade,
    cupcake,
    fries,
    donut,
    icecream,
    burger,
    shawarma,
    wine,
    hotdog,
    sandwhich,
};

}  // namespace sk

SK_ENUM_NAMES(sk::ItemNames, "lemonade", "cupcake", "fries", "donut", "icecream", "burger",
              "shawarma", "wine", "hotdog", "sandwhich");

namespace sk {

inline std::string ItemNameText(ItemNames item) {
    return std::string(EnumName(item));
}

}  // namespace sk
