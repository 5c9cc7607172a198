#include "platform/Sprite.h"

namespace sk {

SK_REGISTER_ASSET(Sprite);

}  // namespace sk
