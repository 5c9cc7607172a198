// The tutorial task "open the power-up menu": the HUD's power-up button is
// highlighted over a mask; opening the menu takes the highlight away, closing the
// menu completes the task.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonClickedEvent.h"
#include "tutorial/FtueItemBase.h"

namespace sk {

class ShowUpgrades : public FtueItemBase {
    SK_TYPE(ShowUpgrades)
public:
    Ref<Transform> maskImg;
    // Opens the power-up menu.
    Ref<Button> upgradeButton;
    // Closes the power-up menu.
    Ref<Button> closeButton;
    Ref<GameObject> lemonadeStandCanvas;
    Ref<GameObject> outline;

    void Activate() override;
    void ActivateIfCompleted() override;
    void OnUpgradeButtonPressed();
    void CloseButtonPressed();

    void OnDisable() override;

    template <class V>
    void Reflect(V& v) {
        FtueItemBase::Reflect(v);
        v.Field("maskImg", maskImg);
        v.Field("upgradeButton", upgradeButton);
        v.Field("closeButton", closeButton);
        v.Field("lemonadeStandCanvas", lemonadeStandCanvas);
        v.Field("outline", outline);
        v.Method("OnUpgradeButtonPressed", &ShowUpgrades::OnUpgradeButtonPressed);
        v.Method("CloseButtonPressed", &ShowUpgrades::CloseButtonPressed);
    }

private:
    // Taken off once the task is done, so that later presses report nothing.
    ButtonClickedEvent::Handle openListener = 0;
    ButtonClickedEvent::Handle closeListener = 0;
};

}  // namespace sk
