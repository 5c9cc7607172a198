// Moves the level camera up and down its own up axis while the pointer is held above
// or below where it was pressed, within a band of 5 units above its starting height.
// A stand's open menu stops it through `UIActive`.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace sk {

class CameraMover : public Component {
    SK_TYPE(CameraMover)
public:
    static inline Ref<CameraMover> instance;

    float dragSpeed = 2.0f;
    bool UIActive = false;

    void UiActiveTrue() { UIActive = true; }
    void UIActiveFalse() { UIActive = false; }

    void Awake() override;
    void Start() override;
    void Update() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("dragSpeed", dragSpeed);
        v.Field("dragOrigin", dragOrigin);
        v.Field("startingY", startingY);
        v.Field("UIActive", UIActive);
        v.Method("UiActiveTrue", &CameraMover::UiActiveTrue);
        v.Method("UIActiveFalse", &CameraMover::UIActiveFalse);
    }

private:
    Vector3 dragOrigin;
    float startingY = 0;
};

}  // namespace sk
