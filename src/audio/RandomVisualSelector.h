// Shows one of several alternative looks each time its object is enabled. The last
// look of the list is never drawn, so it can hold a look kept for later.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace sk {

class RandomVisualSelector : public Component {
    SK_TYPE(RandomVisualSelector)
public:
    std::vector<Ref<GameObject>> randomCharacterList;

    void OnEnable() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("randomCharacterList", randomCharacterList);
    }
};

}  // namespace sk
