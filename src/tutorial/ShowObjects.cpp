#include "tutorial/ShowObjects.h"

namespace sk {

SK_REGISTER_COMPONENT(ShowObjects, 0);

}  // namespace sk
