// The level scene's HUD controller: the power-up, next-level and settings menus, the
// music, sound and haptics switches, the one-time open-stand panel, the offline
// earnings credited at start, the exit time saved at quit, and the level change with
// its event that deletes saved progress.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/SO_LVL.h"

namespace sk {

class UIManager : public Component {
    SK_TYPE(UIManager)
public:
    static inline Ref<UIManager> Instance;
    // Raised by the level change right after the store was cleared: every holder of
    // saved progress deletes its own keys.
    static inline Event<> DeletePref;

    // The longest absence that earns offline coins, in seconds (three hours).
    static constexpr int64_t kMaxOfflineSeconds = 10800;

    Ref<GameObject> unlockStagePanel;
    std::vector<Ref<ParticleSystem>> confetti;
    Color realColor;
    Color greyColor;
    // The coin total must exceed it for the level change; it is never spent.
    int64_t nextStallPice = 0;
    // May be absent.
    Ref<Image> nextLevelArrow;
    Ref<GameObject> offlinePanel;
    Ref<Slider> offlineSlider;
    Ref<Button> offlineCloseButton;
    Ref<Text> rewardsAmount;
    Ref<Text> timebytime;
    Ref<Button> soundOnButton;
    Ref<Button> soundOffButton;
    Ref<Button> musicOnButton;
    Ref<Button> musicOffButton;
    Ref<Button> privacyPolicyButton;
    Ref<Button> vibrationButtonOn;
    Ref<Button> VibrationButtonOff;
    Ref<Button> settingsButton;
    Ref<Button> settingsclosebutton;
    Ref<GameObject> settingsMenu;

    // Hides the settings, power-up and next-level menus; nothing else.
    void TurnOffAllMenus();

    void OnOpenButtonDown();
    void OnStallUIOpenButtonDown();
    void OnSettingsButtonDown();
    void OnUpgradeMenuCloseButtonDown();
    void OnStallUpgradeCloseButtonDown();
    void OnSettingsCloseButtonDown();
    void OnOfflineCloseButtonDown();
    void PrivacyPolicyButtonDown();
    void OnMusicOnButtonDown();
    void OnMusicOffButtonDown();
    void OnSoundOnButtonDown();
    void OnSoundOffButtonDown();
    void OnVibrationOnButtonDown();
    void OnVibrationOffButtonDown();
    void ONOpenStandButtonDown();

    // The offline rate for `seconds` away, set by the level of the scene's first stand.
    int64_t GetRewardAmount(int64_t seconds) const;
    // Hours with at most one decimal, as the panel shows them (5400 gives 1.5).
    static float SecondsToHours(int64_t seconds);
    // endTime - startTime in whole seconds, truncated toward zero.
    static int32_t TimeDifferenceInSeconds(const DateTime& startTime, const DateTime& endTime);
    static std::string FormatNumber(int64_t number);

    // The level change out of this scene, to the second, third or fourth level.
    void loadLevel2();
    void loadlevel3();
    void loadlevel4();
    void DeletePrefKeys();

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("unlockStagePanel", unlockStagePanel);
        v.Field("confetti", confetti);
        v.Field("powerUpsCloseButton", powerUpsCloseButton);
        v.Field("powerUpsOpenButton", powerUpsOpenButton);
        v.Field("upgradeMenu", upgradeMenu);
        v.Field("realColor", realColor);
        v.Field("greyColor", greyColor);
        v.Field("nextLevelClose", nextLevelClose);
        v.Field("upgradeToNextLevel", upgradeToNextLevel);
        v.Field("nextLevelOpen", nextLevelOpen);
        v.Field("buttonImage", buttonImage);
        v.Field("buttonText", buttonText);
        v.Field("upgradeAllMachines", upgradeAllMachines);
        v.Field("stallUpgradeMenu", stallUpgradeMenu);
        v.Field("levelSo", levelSo);
        v.Field("nextStallPice", nextStallPice, 0, 1e15);
        v.Field("nextLevelArrow", nextLevelArrow);
        v.Field("offlinePanel", offlinePanel);
        v.Field("offlineSlider", offlineSlider);
        v.Field("offlineCloseButton", offlineCloseButton);
        v.Field("rewardsAmount", rewardsAmount);
        v.Field("timebytime", timebytime);
        v.Field("soundOnButton", soundOnButton);
        v.Field("soundOffButton", soundOffButton);
        v.Field("musicOnButton", musicOnButton);
        v.Field("musicOffButton", musicOffButton);
        v.Field("privacyPolicyButton", privacyPolicyButton);
        v.Field("vibrationButtonOn", vibrationButtonOn);
        v.Field("VibrationButtonOff", VibrationButtonOff);
        v.Field("settingsButton", settingsButton);
        v.Field("settingsclosebutton", settingsclosebutton);
        v.Field("settingsMenu", settingsMenu);
        v.Method("TurnOffAllMenus", &UIManager::TurnOffAllMenus);
        v.Method("OnOpenButtonDown", &UIManager::OnOpenButtonDown);
        v.Method("OnStallUIOpenButtonDown", &UIManager::OnStallUIOpenButtonDown);
        v.Method("OnSettingsButtonDown", &UIManager::OnSettingsButtonDown);
        v.Method("OnUpgradeMenuCloseButtonDown", &UIManager::OnUpgradeMenuCloseButtonDown);
        v.Method("OnStallUpgradeCloseButtonDown", &UIManager::OnStallUpgradeCloseButtonDown);
        v.Method("OnSettingsCloseButtonDown", &UIManager::OnSettingsCloseButtonDown);
        v.Method("OnOfflineCloseButtonDown", &UIManager::OnOfflineCloseButtonDown);
        v.Method("PrivacyPolicyButtonDown", &UIManager::PrivacyPolicyButtonDown);
        v.Method("OnMusicOnButtonDown", &UIManager::OnMusicOnButtonDown);
        v.Method("OnMusicOffButtonDown", &UIManager::OnMusicOffButtonDown);
        v.Method("OnSoundOnButtonDown", &UIManager::OnSoundOnButtonDown);
        v.Method("OnSoundOffButtonDown", &UIManager::OnSoundOffButtonDown);
        v.Method("OnVibrationOnButtonDown", &UIManager::OnVibrationOnButtonDown);
        v.Method("OnVibrationOffButtonDown", &UIManager::OnVibrationOffButtonDown);
        v.Method("ONOpenStandButtonDown", &UIManager::ONOpenStandButtonDown);
        v.Method("loadLevel2", &UIManager::loadLevel2);
        v.Method("loadlevel3", &UIManager::loadlevel3);
        v.Method("loadlevel4", &UIManager::loadlevel4);
        v.Method("DeletePrefKeys", &UIManager::DeletePrefKeys);
    }

private:
    void OfflineEarnings();
    void SetOpenStandPanel();
    void LoadLevel(const std::string& sceneName);
    // Pops a menu open: from scale 0 over 1.2 back to 1.
    static void Pop(GameObject& menu);
    static void CloseEveryStand();
    static void BlockTaps();
    static void AllowTaps();
    static void Haptic();
    static void Click();
    // A switch button counts as shown while its image is enabled and it is interactable.
    static void ShowSwitch(Button& button, bool shown);
    void SetSwitch(Button& onButton, Button& offButton, bool onShown);
    std::string OpenStandKey() const;

    Ref<Button> powerUpsCloseButton;
    Ref<Button> powerUpsOpenButton;
    Ref<GameObject> upgradeMenu;
    Ref<Button> nextLevelClose;
    Ref<Button> upgradeToNextLevel;
    Ref<Button> nextLevelOpen;
    Ref<Image> buttonImage;
    Ref<Text> buttonText;
    Ref<Text> upgradeAllMachines;
    Ref<GameObject> stallUpgradeMenu;
    Ref<SO_LVL> levelSo;
};

}  // namespace sk
