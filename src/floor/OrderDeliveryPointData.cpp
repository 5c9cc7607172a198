/*
 * Only registers the component, whose accessors are inline in its header.
 */
#include "floor/OrderDeliveryPointData.h"

#include "floor/OrderPlacingPointData.h"

namespace sk {

SK_REGISTER_COMPONENT(OrderDeliveryPointData, 0);

}  // namespace sk
