#include "state/Items.h"

namespace sk {

SK_REGISTER_ASSET(Items);

}  // namespace sk
