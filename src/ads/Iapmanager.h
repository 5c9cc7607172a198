// A placeholder for in-app purchases: a scene that holds it gets no behaviour.
#pragma once

#include "platform/core/Component.h"

namespace sk {

class Iapmanager : public Component {
    SK_TYPE(Iapmanager)
public:
    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
    }
};

}  // namespace sk
