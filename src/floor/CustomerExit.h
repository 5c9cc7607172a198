// A marker component for authored exit objects; it has no behaviour.
#pragma once

#include "platform/core/Component.h"

namespace sk {

class CustomerExit : public Component {
    SK_TYPE(CustomerExit)
};

}  // namespace sk
