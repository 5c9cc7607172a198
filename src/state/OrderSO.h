// An authored order template: the lines a customer may order.
#pragma once

#include <vector>

#include "platform/core/Asset.h"
#include "state/ItemData.h"

namespace sk {

class OrderSO : public Asset {
    SK_TYPE(OrderSO)
public:
    const std::vector<ItemData>& GetItemsDataList() const { return itemsData; }

    template <class V>
    void Reflect(V& v) {
        Asset::Reflect(v);
        v.Field("itemsData", itemsData);
    }

private:
    std::vector<ItemData> itemsData;
};

}  // namespace sk
