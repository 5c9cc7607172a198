/*
 * Registers the component; the class only holds references, so it needs no method bodies.
 */
#include "floor/CashierCentralizationScript.h"

#include "floor/CashierDeliverOrder.h"
#include "floor/CashierPrepareOrder.h"
#include "floor/CashierTakeOrder.h"
#include "floor/OrdersInList.h"

namespace sk {

SK_REGISTER_COMPONENT(CashierCentralizationScript, 0);

}  // namespace sk
