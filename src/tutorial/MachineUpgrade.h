// The tutorial task "upgrade a stand": while the stand's menu is open the upgrade
// button is highlighted; pressing it moves the highlight to the close button, and
// closing the menu completes the task, with or without an upgrade.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonClickedEvent.h"
#include "tutorial/FtueItemBase.h"

namespace sk {

class MachineUpgrade : public FtueItemBase {
    SK_TYPE(MachineUpgrade)
public:
    static constexpr const char* kUpgradeText = "Upgrade To Increase Sell Price";

    Ref<Button> closeButton;
    Ref<Button> UpgradeButton;
    Ref<GameObject> outlineButton;
    Ref<GameObject> outlineButtonClose;
    Ref<GameObject> machineCanvas;
    // Shown once the task is done.
    Ref<GameObject> upgradeText;

    void Activate() override;
    void ActivateIfCompleted() override;
    void OnUpgradeButtonDown();
    void OnCloseButtonDown();

    void Update() override;
    void OnDisable() override;

    template <class V>
    void Reflect(V& v) {
        FtueItemBase::Reflect(v);
        v.Field("closeButton", closeButton);
        v.Field("UpgradeButton", UpgradeButton);
        v.Field("outlineButton", outlineButton);
        v.Field("outlineButtonClose", outlineButtonClose);
        v.Field("machineCanvas", machineCanvas);
        v.Field("upgradeText", upgradeText);
        v.Method("OnUpgradeButtonDown", &MachineUpgrade::OnUpgradeButtonDown);
        v.Method("OnCloseButtonDown", &MachineUpgrade::OnCloseButtonDown);
    }

private:
    // The listeners this task put on the menu's buttons; taken off once it is done,
    // so that later presses of those buttons report nothing.
    ButtonClickedEvent::Handle closeListener = 0;
    ButtonClickedEvent::Handle upgradeListener = 0;
};

}  // namespace sk
