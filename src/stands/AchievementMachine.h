// A milestone card: a one-time coin reward for bringing one stand to one of its
// milestone levels (every non-zero table level of the level asset, then the top
// level). It finds its stand one second after its start and refreshes after every
// stand upgrade; it can be collected whenever a refresh finds the stand at or past the
// milestone, and a collected card hides itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace sk {

class MainMachine;

class AchievementMachine : public Component {
    SK_TYPE(AchievementMachine)
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Finds the stand, appends its milestone levels to `steps`, then refreshes.
    void SetDescriptionOnStart();
    // Hides a collected card and makes the button clickable from the milestone on.
    void SetDescriptionText();
    void OnRewardCollectButtonDown();

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("machineIndex", machineIndex);
        v.Field("stepIndex", stepIndex);
        v.Field("rewardAmount", rewardAmount, 0, 1e9);
        v.Field("descriptiontext", descriptiontext);
        v.Field("rewardText", rewardText);
        v.Field("rewardButton", rewardButton);
        v.Field("steps", steps);
        v.Field("mainMachine", mainMachine);
        v.Method("SetDescriptionOnStart", &AchievementMachine::SetDescriptionOnStart);
        v.Method("SetDescriptionText", &AchievementMachine::SetDescriptionText);
        v.Method("OnRewardCollectButtonDown", &AchievementMachine::OnRewardCollectButtonDown);
    }

private:
    // The stand's name joined with the milestone's position: 1 once collected.
    std::string CollectedKey() const;

    int32_t machineIndex = 0;
    int32_t stepIndex = 0;
    int32_t rewardAmount = 0;
    Ref<Text> descriptiontext;
    Ref<Text> rewardText;
    Ref<Button> rewardButton;
    std::vector<int32_t> steps;
    Ref<MainMachine> mainMachine;
};

}  // namespace sk
