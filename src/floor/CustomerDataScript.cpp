/*
 * Gives a customer its order at Start and tracks what is still owed. The chosen template is copied
 * into the customer's own lines, deliveries count those lines down, and each change is redrawn in
 * the bubble.
 */
#include "floor/CustomerDataScript.h"

#include "audio/SoundManager.h"
#include "floor/CustomerCanvas.h"
#include "floor/OrderPlacingPointData.h"
#include "state/ItemNames.h"
#include "state/OrderManager.h"

namespace sk {

void CustomerDataScript::Start() {
    SetCustomerOrder();
}

void CustomerDataScript::SetCustomerOrder() {
    customersOrder = OrderManager::Instance->GetOrderSo();
    AddOrderToCustomerList();
    SetOrderPlusQty();
}

void CustomerDataScript::AddOrderToCustomerList() {
    for (const ItemData& line : customersOrder->GetItemsDataList()) {
        const Items& item = *line.item;
        // The quantity is copied, so the countdown leaves the order template as it is.
        itemNamesQuantity.push_back(
            {ItemNameText(item.GetNameOfItem()), line.qty, item.GetItemImage()});
    }
}

void CustomerDataScript::SetOrderPlusQty() {
    cusCanvas->SetSpriteAndQty(itemNamesQuantity);
}

// Call once per delivered unit: a line at 0 would go to -1, which IsOrderComplete does not count
// as done. An unknown name changes no line.
void CustomerDataScript::RemoveOrderFromCustomerList(std::string_view nameOfItem) {
    for (ItemStringAndQty& line : itemNamesQuantity)
        if (line.itemName == nameOfItem) line.itemQty -= 1;
    SetOrderPlusQty();
}

bool CustomerDataScript::IsOrderComplete() {
    for (const ItemStringAndQty& line : itemNamesQuantity)
        if (line.itemQty != 0) return false;
    SoundManager::Instance->PlayThankYouSound();
    return true;
}

SK_REGISTER_COMPONENT(CustomerDataScript, 0);

}  // namespace sk
