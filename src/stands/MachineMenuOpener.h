// Opens a stand's menu when the player taps the stand. Two static events block and
// allow the taps while a menu is open; the object survives scene loads.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace sk {

class MachineMenuOpener : public Component {
    SK_TYPE(MachineMenuOpener)
public:
    bool cantOpenUI = false;
    // A menu opened: block taps on stands.
    static inline Event<> cantOpenUIEvent;
    // A menu closed, a stand started or a purchase was tried: allow taps again.
    static inline Event<> canOpenUiEvent;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("cantOpenUI", cantOpenUI);
    }

private:
    void CantOpenUiTrue() { cantOpenUI = true; }
    void CantOpenUiFalse() { cantOpenUI = false; }
};

}  // namespace sk
