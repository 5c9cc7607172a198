#include "floor/CustomerExit.h"

namespace sk {

SK_REGISTER_COMPONENT(CustomerExit, 0);

}  // namespace sk
