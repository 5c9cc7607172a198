#include "stands/AchievementMachine.h"

#include "platform/core/GameObject.h"
#include "platform/scene/Prefs.h"
#include "stands/MainMachine.h"
#include "state/EconomyManager.h"
#include "state/GameManager.h"

namespace sk {

void AchievementMachine::Awake() {
    rewardButton->onClick.AddListener(this, &AchievementMachine::OnRewardCollectButtonDown);
}

void AchievementMachine::OnEnable() {
    MainMachine::machineUpgraded.Add(this, &AchievementMachine::SetDescriptionText);
}

void AchievementMachine::OnDisable() {
    MainMachine::machineUpgraded.Remove(this, &AchievementMachine::SetDescriptionText);
}

void AchievementMachine::Start() {
    // The stands load their levels in their own start steps; a second later they are
    // all in place.
    Invoke([this] { SetDescriptionOnStart(); }, 1.0f);
}

std::string AchievementMachine::CollectedKey() const {
    return mainMachine->name() + std::to_string(stepIndex);
}

void AchievementMachine::SetDescriptionOnStart() {
    mainMachine = GameManager::Instance->GetMainMachineList().at(size_t(machineIndex));
    const SO_LVL& level = *mainMachine->levleSo;
    for (int32_t tableLevel : level.machineLevels)
        if (tableLevel != 0) steps.push_back(tableLevel);
    steps.push_back(level.machineMaxLevel);
    SetDescriptionText();
}

void AchievementMachine::SetDescriptionText() {
    if (!mainMachine) return;
    // Hiding the card ends its subscription; the texts below are still brought up to
    // date, as a shown card would have them.
    const bool collected = Prefs::GetInt(CollectedKey(), 0) == 1;
    if (collected) gameObject().SetActive(false);
    rewardText->text = std::to_string(rewardAmount);
    const int32_t level = mainMachine->machineLevel;
    const int32_t step = steps.at(size_t(stepIndex));
    descriptiontext->text = "Upgrade " + mainMachine->name() + " To Level " + std::to_string(step);
    // A stand that passed the milestone while the card was not listening (before its
    // set-up, while it was hidden, in an earlier run) still earns the reward.
    rewardButton->interactable = level >= step && !collected;
}

void AchievementMachine::OnRewardCollectButtonDown() {
    Prefs::SetInt(CollectedKey(), 1);
    EconomyManager::Instance->AddCoins(int64_t(rewardAmount));
    gameObject().SetActive(false);
}

SK_REGISTER_COMPONENT(AchievementMachine, 70);

}  // namespace sk
