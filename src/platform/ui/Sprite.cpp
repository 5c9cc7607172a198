#include "platform/ui/Sprite.h"

namespace sk {

SK_REGISTER_ASSET(Sprite);

}  // namespace sk
