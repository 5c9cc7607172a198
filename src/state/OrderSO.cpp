#include "state/OrderSO.h"

namespace sk {

SK_REGISTER_ASSET(OrderSO);

}  // namespace sk
