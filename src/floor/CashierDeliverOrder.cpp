/*
 * Registers the component, which holds one reference and runs no logic.
 */
#include "floor/CashierDeliverOrder.h"

#include "floor/CashierCentralizationScript.h"

namespace sk {

SK_REGISTER_COMPONENT(CashierDeliverOrder, 0);

}  // namespace sk
