#include "platform/render/Light.h"

namespace sk {

SK_REGISTER_COMPONENT(Light, 0);

}  // namespace sk
