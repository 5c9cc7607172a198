#include "platform/ui/SafeArea.h"

namespace sk {

SK_REGISTER_COMPONENT(SafeArea, 0);

}  // namespace sk
