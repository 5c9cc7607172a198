#include "state/SO_LVL.h"

namespace sk {

SK_REGISTER_ASSET(SO_LVL);

}  // namespace sk
