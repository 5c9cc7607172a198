// The level scene's "2x Profit" button: offers a rewarded advertisement and, while
// double income is on, stays locked behind a fill that drains over the 300 seconds.
#pragma once

#include "platform/ui/Button.h"
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "platform/tween/Tween.h"

namespace sk {

class RewardedAD : public Component {
    SK_TYPE(RewardedAD)
public:
    Ref<Button> rewardedButton;
    // The reward button of the current scene; the last one created wins.
    static inline Ref<RewardedAD> _instance;
    Ref<Image> videoIcon;
    Ref<Image> fillImage;
    Ref<Text> text;

    void OnRewardedButtonDown();
    // Offer to countdown.
    void OnRewardGranted();
    void FillImage();
    // Countdown back to the offer; asks for the next rewarded advertisement.
    void OnTimeComplete();

    void Awake() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("rewardedButton", rewardedButton);
        v.Field("videoIcon", videoIcon);
        v.Field("fillImage", fillImage);
        v.Field("text", text);
        v.Method("OnRewardedButtonDown", &RewardedAD::OnRewardedButtonDown);
        v.Method("OnRewardGranted", &RewardedAD::OnRewardGranted);
        v.Method("FillImage", &RewardedAD::FillImage);
        v.Method("OnTimeComplete", &RewardedAD::OnTimeComplete);
    }

private:
    // The drain of the latest countdown.
    TweenHandle fillTween_;
};

}  // namespace sk
