// Keeps UI clear of notches, rounded corners and system bars. On a canvas object its
// children lay out in the screen's safe area instead of the whole screen; on any
// other UI object, the object's anchors refer to the safe area instead of its
// parent's rect (so a full-screen overlay can stay whole while what it points at
// follows the safe area).
#pragma once

#include "platform/core/Component.h"

namespace sk {

class SafeArea : public Component {
    SK_TYPE(SafeArea)
public:
    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
    }
};

}  // namespace sk
