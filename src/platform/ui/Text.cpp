#include "platform/ui/Text.h"

namespace sk {

SK_REGISTER_COMPONENT(Text, 0);

}  // namespace sk
