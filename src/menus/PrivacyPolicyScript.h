// The consent gate in front of the loading screen: the privacy notice with an accept
// button and a button that opens the privacy-policy page. Once accepted it is never
// shown again; the loading screen starts as soon as consent is given.
#pragma once

#include "menus/SplashScreen.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace sk {

class PrivacyPolicyScript : public Component {
    SK_TYPE(PrivacyPolicyScript)
public:
    Ref<Button> acceptButton;
    Ref<Button> showPolicyButton;
    Ref<GameObject> privacyGameObject;
    // Authored disabled; enabling it starts the loading screen.
    Ref<SplashScreen> splashScrren;

    void OnAcceptButtonDown();
    void OnShowPolicyButtonDown();

    void Awake() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("acceptButton", acceptButton);
        v.Field("showPolicyButton", showPolicyButton);
        v.Field("privacyGameObject", privacyGameObject);
        v.Field("splashScrren", splashScrren);
        v.Method("OnAcceptButtonDown", &PrivacyPolicyScript::OnAcceptButtonDown);
        v.Method("OnShowPolicyButtonDown", &PrivacyPolicyScript::OnShowPolicyButtonDown);
    }
};

}  // namespace sk
