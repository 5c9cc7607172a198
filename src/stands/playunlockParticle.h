// Sits on a crate: the smoke effect played when the crate is tapped open.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"

namespace sk {

class playunlockParticle : public Component {
    SK_TYPE(playunlockParticle)
public:
    Ref<ParticleSystem> smokeParticle;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("smokeParticle", smokeParticle);
    }
};

}  // namespace sk
