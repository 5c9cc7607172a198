// The tutorial task "open the lemonade crate". The lemonade stand announces each
// opened crate through `boxOpenEvent`.
#pragma once

#include "platform/Component.h"
#include "platform/Event.h"

namespace sk {

class ShowObjects : public Component {
    SK_TYPE(ShowObjects)
public:
    // Raised by the lemonade stand after one of its crates was opened.
    static inline Event<> boxOpenEvent;
};

}  // namespace sk
