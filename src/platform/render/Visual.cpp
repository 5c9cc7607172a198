#include "platform/render/Visual.h"

namespace sk {

SK_REGISTER_COMPONENT(Visual, 0);

}  // namespace sk
