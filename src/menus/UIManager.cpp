/*
 * Connects the level's buttons to its menus, switches and panels, credits offline earnings and
 * carries out the level change. OnApplicationQuit stores the time, and the next Start turns the
 * absence into coins and deletes the stored time. The menu handlers share Pop, CloseEveryStand,
 * BlockTaps and AllowTaps. A level change clears the store during the scene switch, lets
 * DeletePref listeners such as the customer spawner drop their keys, and then writes the two
 * values that must survive.
 */
#include "menus/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "audio/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"
#include "platform/services/Analytics.h"
#include "platform/services/Browser.h"
#include "platform/services/Settings.h"
#include "platform/tween/Tween.h"
#include "stands/MachineMenuOpener.h"
#include "stands/MainMachine.h"
#include "state/EconomyManager.h"
#include "state/GameManager.h"
#include "state/MoneyFormat.h"

namespace sk {

namespace {

// Exists only from a quit until the next OfflineEarnings, which deletes it so that an absence is
// paid once.
constexpr const char* kExitTimeKey = "exitTime";
// The consent gate reads this same key, so the spelling must match there.
constexpr const char* kPolicyKey = "policy";
// The loading screen reads this key to choose which level to open.
constexpr const char* kSceneNameKey = "sceneName";

std::string PrivacyPolicyUrl() {
    return Settings::Get("privacyPolicyUrl");
}

}  // namespace

void UIManager::Awake() {
    Instance = this;
    settingsButton->onClick.AddListener(this, &UIManager::OnSettingsButtonDown);
    soundOnButton->onClick.AddListener(this, &UIManager::OnSoundOnButtonDown);
    soundOffButton->onClick.AddListener(this, &UIManager::OnSoundOffButtonDown);
    musicOnButton->onClick.AddListener(this, &UIManager::OnMusicOnButtonDown);
    musicOffButton->onClick.AddListener(this, &UIManager::OnMusicOffButtonDown);
    vibrationButtonOn->onClick.AddListener(this, &UIManager::OnVibrationOnButtonDown);
    VibrationButtonOff->onClick.AddListener(this, &UIManager::OnVibrationOffButtonDown);
    settingsclosebutton->onClick.AddListener(this, &UIManager::OnSettingsCloseButtonDown);
    privacyPolicyButton->onClick.AddListener(this, &UIManager::PrivacyPolicyButtonDown);
    offlineCloseButton->onClick.AddListener(this, &UIManager::OnOfflineCloseButtonDown);
    powerUpsCloseButton->onClick.AddListener(this, &UIManager::OnUpgradeMenuCloseButtonDown);
    powerUpsOpenButton->onClick.AddListener(this, &UIManager::OnOpenButtonDown);
    nextLevelClose->onClick.AddListener(this, &UIManager::OnStallUpgradeCloseButtonDown);
    nextLevelOpen->onClick.AddListener(this, &UIManager::OnStallUIOpenButtonDown);
}

// Runs after the wallet and the stands have loaded (their execution order is lower)
// and before the power-up affordability and the unlock arrows are refreshed (higher),
// so the credit lands on the loaded total and is seen by both refreshes.
void UIManager::Start() {
    // The power-up menu is authored shown so that its cards are created, enabled and
    // restored with the scene (their start steps run before this one); the player
    // sees it only when it is opened.
    upgradeMenu->SetActive(false);
    OfflineEarnings();
    SetOpenStandPanel();
}

void UIManager::OnApplicationQuit() {
    const DateTime now = Engine::Current().clock().Now();
    Prefs::SetString(kExitTimeKey, Engine::Current().culture().FormatDateTime(now));
}

// ---- menus ----

void UIManager::TurnOffAllMenus() {
    settingsMenu->SetActive(false);
    upgradeMenu->SetActive(false);
    stallUpgradeMenu->SetActive(false);
}

void UIManager::OnOpenButtonDown() {
    CloseEveryStand();
    // Blocks after the stands are closed, so the block holds even if closing a stand lets taps
    // through again.
    BlockTaps();
    Haptic();
    Pop(*upgradeMenu);
    settingsMenu->SetActive(false);
    stallUpgradeMenu->SetActive(false);
    Click();
}

// Opens the level-change menu and works out its state at this moment only; coins earned or stands
// upgraded while it is open show at the next opening.
void UIManager::OnStallUIOpenButtonDown() {
    CloseEveryStand();
    BlockTaps();
    Haptic();
    Pop(*stallUpgradeMenu);
    upgradeMenu->SetActive(false);
    settingsMenu->SetActive(false);
    Click();

    const std::vector<Ref<MainMachine>>& stands = GameManager::Instance->GetMainMachineList();
    const int32_t maxLevel = levelSo->machineMaxLevel;
    const auto atMax = std::count_if(stands.begin(), stands.end(), [&](const Ref<MainMachine>& m) {
        return m->machineLevel == maxLevel;
    });
    const Culture& culture = Engine::Current().culture();
    // With five stands and four at the top level, 4 != 5 leads to the else branch. An empty list
    // gives 0 == 0 and counts as complete.
    if (static_cast<size_t>(atMax) == stands.size()) {
        upgradeAllMachines->SetEnabled(false);
        // The button can be pressed even when it is grey; LoadLevel does the refusing when the
        // coins fall short.
        upgradeToNextLevel->interactable = true;
        buttonText->text = culture.FormatInt(nextStallPice);
        // Strictly more is needed: at a price of 1000, exactly 1000 coins leave the button grey.
        // LoadLevel draws the same line, so the two must change together.
        const bool affordable = EconomyManager::Instance->GetTotalCoins() > nextStallPice;
        buttonImage->color = affordable ? realColor : greyColor;
    } else {
        upgradeAllMachines->SetEnabled(true);
        upgradeAllMachines->text = "upgrade all machine to level  " + culture.FormatInt(maxLevel);
        upgradeToNextLevel->interactable = false;
        buttonImage->color = greyColor;
    }
}

void UIManager::OnSettingsButtonDown() {
    CloseEveryStand();
    BlockTaps();
    Pop(*settingsMenu);
    upgradeMenu->SetActive(false);
    stallUpgradeMenu->SetActive(false);
}

void UIManager::OnUpgradeMenuCloseButtonDown() {
    Haptic();
    Click();
    AllowTaps();
    upgradeMenu->SetActive(false);
}

void UIManager::OnStallUpgradeCloseButtonDown() {
    Haptic();
    Click();
    stallUpgradeMenu->SetActive(false);
    AllowTaps();
}

void UIManager::OnSettingsCloseButtonDown() {
    settingsMenu->SetActive(false);
    Haptic();
    Click();
    AllowTaps();
}

void UIManager::OnOfflineCloseButtonDown() {
    Haptic();
    Click();
    AllowTaps();
    offlinePanel->SetActive(false);
}

void UIManager::PrivacyPolicyButtonDown() {
    Haptic();
    Click();
    Browser::OpenURL(PrivacyPolicyUrl());
}

// ---- switches: the effect first, so the feedback follows the new state ----

void UIManager::OnMusicOnButtonDown() {
    // The On button is the one shown while music plays, so pressing it stops the music and brings
    // up the Off button. Sound and vibration follow the same pattern.
    SoundManager::Instance->bgAudioSource->Stop();
    SetSwitch(*musicOnButton, *musicOffButton, false);
    Haptic();
    Click();
}

void UIManager::OnMusicOffButtonDown() {
    SoundManager::Instance->bgAudioSource->Play();
    SetSwitch(*musicOnButton, *musicOffButton, true);
    Haptic();
    Click();
}

void UIManager::OnSoundOnButtonDown() {
    SoundManager::Instance->stopSound = true;
    SetSwitch(*soundOnButton, *soundOffButton, false);
    Haptic();
    Click();
}

void UIManager::OnSoundOffButtonDown() {
    SoundManager::Instance->stopSound = false;
    SetSwitch(*soundOnButton, *soundOffButton, true);
    Haptic();
    Click();
}

void UIManager::OnVibrationOnButtonDown() {
    SoundManager::Instance->stopVibration = true;
    SetSwitch(*vibrationButtonOn, *VibrationButtonOff, false);
    Haptic();
    Click();
}

void UIManager::OnVibrationOffButtonDown() {
    SoundManager::Instance->stopVibration = false;
    SetSwitch(*vibrationButtonOn, *VibrationButtonOff, true);
}

void UIManager::SetSwitch(Button& onButton, Button& offButton, bool onShown) {
    // Hides a button through its graphic and not its object. Both flags are set in opposition
    // across the pair, so one button is visible and usable at a time.
    onButton.targetGraphic->SetEnabled(onShown);
    offButton.targetGraphic->SetEnabled(!onShown);
    onButton.interactable = onShown;
    offButton.interactable = !onShown;
}

// ---- the open-stand panel ----

std::string UIManager::OpenStandKey() const {
    // Gives each level its own key, for example "OLSTenvorGameScene 2".
    return "OLS" + SceneManager::GetActiveScene().name();
}

void UIManager::SetOpenStandPanel() {
    const bool done = Prefs::GetInt(OpenStandKey(), 0) == 1;
    // Hidden here means scaled to zero; the panel's object is not deactivated.
    unlockStagePanel->transform().localScale = done ? Vector3{0, 0, 0} : Vector3{1, 1, 1};
}

void UIManager::ONOpenStandButtonDown() {
    // Stored before the animation, so the panel stays hidden at the next start even if the tween
    // is cut short.
    Prefs::SetInt(OpenStandKey(), 1);
    Transform& panel = unlockStagePanel->transform();
    Ref<UIManager> self(this);
    Tweens::Scale(panel, {1.2f, 1.2f, 1.2f}, 0.2f)
        .OnComplete([self, panelRef = Ref<Transform>(&panel)] {
            // The shrink, the confetti and the sounds begin together, 0.2 s after the press, when
            // the growth has finished.
            Tweens::Scale(*panelRef, {0, 0, 0}, 0.1f);
            for (const Ref<ParticleSystem>& effect : self->confetti) effect->Play();
            SoundManager::Instance->OnPowerDownButton();
            SoundManager::Instance->PlayStandUnlockSound();
        });
}

// ---- offline earnings ----

void UIManager::OfflineEarnings() {
    // With no recorded quit, as on a first launch, there is no absence to measure.
    if (!Prefs::HasKey(kExitTimeKey)) {
        offlinePanel->SetActive(false);
        return;
    }
    offlineSlider->maxValue = static_cast<float>(kMaxOfflineSeconds);
    offlinePanel->SetActive(true);

    const Culture& culture = Engine::Current().culture();
    const std::string saved = Prefs::GetString(kExitTimeKey);
    const std::optional<DateTime> exitTime = culture.ParseDateTime(saved);
    if (!exitTime) {
        // Written in another culture (the device's region changed since the quit):
        // the absence cannot be measured, so nothing is credited.
        Log::Warning("The saved exit time \"" + saved + "\" cannot be read; no offline earnings.",
                     this);
        // Dropped so that the next start does not meet the same unreadable text.
        Prefs::DeleteKey(kExitTimeKey);
        offlinePanel->SetActive(false);
        return;
    }
    const DateTime now = Engine::Current().clock().Now();

    int64_t counted = TimeDifferenceInSeconds(*exitTime, now);
    // A clock set back gives a negative absence; it earns nothing rather than
    // taking coins away.
    counted = std::max<int64_t>(counted, 0);
    // From here on the count lies between 0 and kMaxOfflineSeconds, which bounds the reward and
    // the hours text as well as the slider.
    if (counted >= kMaxOfflineSeconds) {
        offlineSlider->SetValue(offlineSlider->maxValue);
        counted = kMaxOfflineSeconds;
    } else {
        offlineSlider->SetValue(static_cast<float>(counted));
    }

    // The coins are added now, not when the panel is closed; its close button only hides it.
    EconomyManager::Instance->AddCoins(GetRewardAmount(counted));
    rewardsAmount->text = FormatNumber(GetRewardAmount(counted));
    // An absence of 5400 seconds gives 1.5 hours in front of the fixed "/3H".
    timebytime->text = culture.FormatFloat(SecondsToHours(counted)) + "/3H";
    // Without this, loading a level again in the same session would pay for the same absence
    // twice.
    Prefs::DeleteKey(kExitTimeKey);
}

int64_t UIManager::GetRewardAmount(int64_t seconds) const {
    // The first stand alone sets the rate: 600 seconds earn 600 at level 9, 2400 at level 10, 9000
    // at level 25 and 24000 at level 50. An empty list makes at(0) throw.
    const int32_t level = GameManager::Instance->GetMainMachineList().at(0)->machineLevel;
    if (level < 10) return seconds;
    if (level < 25) return 4 * seconds;
    if (level < 50) return 15 * seconds;
    // The top rate holds from level 50 up to every stand's top level.
    return 40 * seconds;
}

float UIManager::SecondsToHours(int64_t seconds) {
    const Culture& culture = Engine::Current().culture();
    const float hours = static_cast<float>(seconds) / 3600.0f;
    // A single-precision quotient carries seven significant digits into the one-decimal
    // text: 1260 seconds are 0.3499999940 in binary but 0.3500000 in those digits, so
    // they read 0.4 hours, not 0.3.
    char digits[32];
    // "%.6e" writes one digit before the point and six after it, which makes the seven. snprintf
    // and strtod follow the same C locale, so the decimal sign written is the one read back.
    std::snprintf(digits, sizeof digits, "%.6e", static_cast<double>(hours));
    const double rounded = std::strtod(digits, nullptr);
    // Formatting and parsing use the same culture, so the result is the one-decimal value as a
    // number. If the text cannot be parsed, the unrounded hours are returned.
    return culture.ParseFloat(culture.FormatFixed1(rounded)).value_or(hours);
}

int32_t UIManager::TimeDifferenceInSeconds(const DateTime& startTime, const DateTime& endTime) {
    // Drops the fraction towards zero: 59.9 seconds count as 59, and -0.5 counts as 0.
    const double seconds = std::trunc(SecondsBetween(startTime, endTime));
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    // Clamps while the value is still a double, because converting one outside the range of
    // int32_t is undefined behaviour.
    return static_cast<int32_t>(std::clamp(seconds, lo, hi));
}

std::string UIManager::FormatNumber(int64_t number) {
    return FormatStandPrice(number);
}

// ---- the level change ----

void UIManager::loadLevel2() {
    LoadLevel("TenvorGameScene 2");
}

void UIManager::loadlevel3() {
    LoadLevel("TenvorGameScene 3");
}

void UIManager::loadlevel4() {
    LoadLevel("TenvorGameScene 4");
}

void UIManager::LoadLevel(const std::string& sceneName) {
    // Does nothing unless the coins exceed the price. No price is deducted, since the whole store
    // is cleared below.
    if (EconomyManager::Instance->GetTotalCoins() <= nextStallPice) return;
    // The clear and the rewrite run at the scene switch itself, so that nothing the old
    // level still does in this frame (a payout, the end of a spawn cycle) writes into
    // the fresh store.
    std::string finished = SceneManager::GetActiveScene().name();
    // The finished level's name is captured beforehand, because the active scene may be a
    // different one by the time this callback runs.
    SceneManager::LoadScene(sceneName, [self = Ref<UIManager>(this), finished, sceneName] {
        Analytics::ProgressionEvent(ProgressionStatus::Complete, finished);
        // Both deletions have to come before the two writes, or the consent and the new scene name
        // would be wiped too.
        Prefs::DeleteAll();
        // This manager may be gone when the switch runs, so the reference is tested before use.
        if (self) self->DeletePrefKeys();
        // Carries the consent over the wipe, so the consent gate does not ask again at the next
        // launch.
        Prefs::SetInt(kPolicyKey, 1);
        // The loading screen accepts only names in its own list of level scenes, so a new level
        // has to be added there as well.
        Prefs::SetString(kSceneNameKey, sceneName);
    });
}

void UIManager::DeletePrefKeys() {
    DeletePref.RaiseIfHeard();
}

// ---- shared steps ----

void UIManager::Pop(GameObject& menu) {
    Transform& t = menu.transform();
    // Zeroed before activation, so the menu never flashes at full size. It grows to 1.2 in 0.15 s
    // and settles at 1 in another 0.1 s.
    t.localScale = {0, 0, 0};
    menu.SetActive(true);
    Tweens::Scale(t, {1.2f, 1.2f, 1.2f}, 0.15f).OnComplete([target = Ref<Transform>(&t)] {
        Tweens::Scale(*target, {1, 1, 1}, 0.1f);
    });
}

// Goes through the whole list, so callers need not know which stand has its menu open.
void UIManager::CloseEveryStand() {
    for (const Ref<MainMachine>& stand : GameManager::Instance->GetMainMachineList())
        stand->CloseButtonDownSeperate();
}

// The counterpart of AllowTaps: a handler that opens a menu calls this, and the matching close
// handler must call AllowTaps, or the block would outlast the menu.
void UIManager::BlockTaps() {
    MachineMenuOpener::cantOpenUIEvent.RaiseIfHeard();
}

void UIManager::AllowTaps() {
    MachineMenuOpener::canOpenUiEvent.RaiseIfHeard();
}

void UIManager::Haptic() {
    SoundManager::Instance->PlaySelectionVibration();
}

void UIManager::Click() {
    SoundManager::Instance->OnButtonDownSound();
}

SK_REGISTER_COMPONENT(UIManager, 0);

}  // namespace sk
