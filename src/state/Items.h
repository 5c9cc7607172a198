// An authored food item: its picture, starting cost, preparation time and which
// item it is. Only the picture and the item are read by the game.
#pragma once

#include <cstdint>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/ui/Sprite.h"
#include "state/ItemNames.h"

namespace sk {

class Items : public Asset {
    SK_TYPE(Items)
public:
    const Ref<Sprite>& GetItemImage() const { return itemImage; }
    int32_t GetStartingCost() const { return itemStartingCost; }
    float TimeToPrepare() const { return timeToPrepare; }
    ItemNames GetNameOfItem() const { return nameOfItem; }

    template <class V>
    void Reflect(V& v) {
        Asset::Reflect(v);
        v.Field("itemImage", itemImage);
        v.Field("itemStartingCost", itemStartingCost, 0, 1e9);
        v.Field("timeToPrepare", timeToPrepare, 0, 3600);
        v.Field("nameOfItem", nameOfItem);
    }

private:
    Ref<Sprite> itemImage;
    int32_t itemStartingCost = 0;
    float timeToPrepare = 0;
    ItemNames nameOfItem = ItemNames::lemonade;
};

}  // namespace sk
