/*
 * Registers the two components, neither of which does any work.
 */
#include "stands/StandPlaceholders.h"

namespace sk {

SK_REGISTER_COMPONENT(LevelUpMachine, 0);
SK_REGISTER_COMPONENT(MachineStats, 0);

}  // namespace sk
