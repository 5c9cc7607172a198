/*
 * Registers the stacking layout component, whose data sits in its header.
 */
#include "platform/ui/VerticalLayoutGroup.h"

namespace sk {

SK_REGISTER_COMPONENT(VerticalLayoutGroup, 0);

}  // namespace sk
