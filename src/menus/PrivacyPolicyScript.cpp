#include "menus/PrivacyPolicyScript.h"

#include "platform/scene/Prefs.h"
#include "platform/services/Browser.h"
#include "platform/services/Settings.h"

namespace sk {

void PrivacyPolicyScript::Awake() {
    showPolicyButton->onClick.AddListener(this, &PrivacyPolicyScript::OnShowPolicyButtonDown);
    acceptButton->onClick.AddListener(this, &PrivacyPolicyScript::OnAcceptButtonDown);
}

// Consent given at an earlier launch: the panel goes before the first frame is drawn.
void PrivacyPolicyScript::Start() {
    if (Prefs::GetInt("policy") == 1) OnAcceptButtonDown();
}

void PrivacyPolicyScript::OnAcceptButtonDown() {
    Prefs::SetInt("policy", 1);
    splashScrren->SetEnabled(true);
    privacyGameObject->SetActive(false);
}

void PrivacyPolicyScript::OnShowPolicyButtonDown() {
    Browser::OpenURL(Settings::Get("privacyPolicyUrl"));
}

SK_REGISTER_COMPONENT(PrivacyPolicyScript, 0);

}  // namespace sk
