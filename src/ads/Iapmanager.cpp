#include "ads/Iapmanager.h"

namespace sk {

SK_REGISTER_COMPONENT(Iapmanager, 0);

}  // namespace sk
