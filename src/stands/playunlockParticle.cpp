/*
 * Registers the component; its one own field is filled through Reflect.
 */
#include "stands/playunlockParticle.h"

namespace sk {

SK_REGISTER_COMPONENT(playunlockParticle, 0);

}  // namespace sk
