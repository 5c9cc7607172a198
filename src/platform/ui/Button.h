// A clickable UI element. The event system clicks it when the pointer is pressed and
// released over it while it is interactable, enabled and active, and nothing is drawn
// above it at that point.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/ButtonClickedEvent.h"
#include "platform/ui/Image.h"

namespace sk {

class Button : public Component {
    SK_TYPE(Button)
public:
    bool interactable = true;
    Ref<Image> targetGraphic;
    ButtonClickedEvent onClick;

    // Whether a press or release over it counts now.
    bool IsClickable() const;

    void Awake() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("interactable", interactable);
        v.Field("targetGraphic", targetGraphic);
        v.Field("onClick", onClick.persistentCalls);
    }
};

}  // namespace sk
