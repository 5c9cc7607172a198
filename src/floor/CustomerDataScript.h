// A customer: the order template it chose when it arrived, its order lines with the
// quantities still to be delivered, and its order bubble.
#pragma once

#include <string_view>
#include <vector>

#include "floor/ItemStringAndQty.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "state/OrderSO.h"

namespace sk {

class CustomerCanvas;
class OrderPlacingPointData;

class CustomerDataScript : public Component {
    SK_TYPE(CustomerDataScript)
public:
    void SetCustomerOrder();
    void AddOrderToCustomerList();
    void SetOrderPlusQty();
    // Counts the delivered item down by one and redraws the bubble.
    void RemoveOrderFromCustomerList(std::string_view nameOfItem);
    // True when every line is at zero; asks for the thank-you sound then.
    bool IsOrderComplete();
    CustomerCanvas* GetCustomerCanvas() const { return cusCanvas.get(); }
    const Ref<OrderSO>& GetOrderOfCustoemr() const { return customersOrder; }
    void SetOrderPlacingPoint(OrderPlacingPointData* x) { orderPlacingPoint = x; }
    OrderPlacingPointData* GetOrderPlacingPointData() const { return orderPlacingPoint.get(); }
    const std::vector<ItemStringAndQty>& lines() const { return itemNamesQuantity; }

    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("cusCanvas", cusCanvas);
        v.Field("customersOrder", customersOrder);
        v.Field("itemNamesQuantity", itemNamesQuantity);
        v.Field("orderPlacingPoint", orderPlacingPoint);
        v.Method("SetCustomerOrder", &CustomerDataScript::SetCustomerOrder);
        v.Method("SetOrderPlusQty", &CustomerDataScript::SetOrderPlusQty);
    }

private:
    Ref<CustomerCanvas> cusCanvas;
    Ref<OrderSO> customersOrder;
    std::vector<ItemStringAndQty> itemNamesQuantity;
    Ref<OrderPlacingPointData> orderPlacingPoint;
};

}  // namespace sk

// The reflected references above need their targets complete in every file that
// includes this one.
#include "floor/CustomerCanvas.h"         // IWYU pragma: keep
#include "floor/OrderPlacingPointData.h"  // IWYU pragma: keep
