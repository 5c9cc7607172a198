// The authored data of one level: order templates, the customer cap, the progress
// ranges, the stands' top level and the level at which each service point's table
// appears.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "state/OrderSO.h"
#include "state/SliderStats.h"

namespace sk {

class SO_LVL : public Asset {
    SK_TYPE(SO_LVL)
public:
    const std::vector<Ref<OrderSO>>& GetOrdersList() const { return ordersList; }
    int32_t GetMaxCustomer() const { return maxCustomers; }

    std::vector<SliderStats> sliderStats;
    int32_t machineMaxLevel = 0;
    std::vector<int32_t> machineLevels;

    template <class V>
    void Reflect(V& v) {
        Asset::Reflect(v);
        v.Field("ordersList", ordersList);
        v.Field("maxCustomers", maxCustomers, 0, 100);
        v.Field("sliderStats", sliderStats);
        v.Field("machineMaxLevel", machineMaxLevel, 1, 1000);
        v.Field("machineLevels", machineLevels, 0, 1000);
    }

private:
    std::vector<Ref<OrderSO>> ordersList;
    int32_t maxCustomers = 0;
};

}  // namespace sk
