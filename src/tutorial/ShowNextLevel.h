// The tutorial task "go to the next level": the HUD's next-level button is
// highlighted over a blur layer; pressing it completes the task.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonClickedEvent.h"
#include "tutorial/FtueItemBase.h"

namespace sk {

class ShowNextLevel : public FtueItemBase {
    SK_TYPE(ShowNextLevel)
public:
    Ref<GameObject> canvasBlur;
    // Opens the next-level menu.
    Ref<Button> nextLevelButton;
    Ref<GameObject> lemonadeStandCanvas;
    Ref<GameObject> outline;

    void Activate() override;
    void ActivateIfCompleted() override;
    void OnNextLevelButtonPressed();

    void OnDisable() override;

    template <class V>
    void Reflect(V& v) {
        FtueItemBase::Reflect(v);
        v.Field("canvasBlur", canvasBlur);
        v.Field("nextLevelButton", nextLevelButton);
        v.Field("lemonadeStandCanvas", lemonadeStandCanvas);
        v.Field("outline", outline);
        v.Method("OnNextLevelButtonPressed", &ShowNextLevel::OnNextLevelButtonPressed);
    }

private:
    // Taken off once the task is done, so that later presses report nothing.
    ButtonClickedEvent::Handle nextLevelListener = 0;
};

}  // namespace sk
