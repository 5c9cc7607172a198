/*
 * Runs one stand by deriving its prices, tables, stars and fill from two saved numbers, the level
 * and the count of profit steps. Start loads both and then builds everything else from them; an
 * upgrade takes the coins, raises the level and goes through much the same chain. The text setters
 * only print stored fields, so each price has to be calculated before its text is set. Opening a
 * menu first closes the menus of all listed stands, and the static tap events keep other stands
 * from being tapped meanwhile.
 */
#include "stands/MainMachine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/SoundManager.h"
#include "boosts/powerUpManager.h"
#include "floor/CashierPrepareOrder.h"
#include "floor/CustomerInstantiate.h"
#include "menus/CameraMover.h"
#include "menus/UIManager.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"
#include "platform/services/Analytics.h"
#include "platform/tween/Tween.h"
#include "stands/MachineMenuOpener.h"
#include "stands/UnlockMachines.h"
#include "stands/playunlockParticle.h"
#include "state/EconomyManager.h"
#include "state/GameManager.h"
#include "state/MoneyFormat.h"

namespace sk {

namespace {

// Grown prices stop at the 32-bit maximum although they are held in 64 bits; only the profit
// doublings go beyond it, up to kSellCap.
constexpr int64_t kPriceCap = std::numeric_limits<int32_t>::max();
constexpr int64_t kSellCap = std::numeric_limits<int64_t>::max();

// start × factor^(level − 1) in double precision, then through single precision and
// rounded to the nearest integer with halves to even, capped at 2^31 − 1.
int64_t GrowthPrice(double factor, int32_t level, int32_t start, const char* capWarning) {
    // With factor 1.24 and start 100, level 1 gives 100 and level 3 gives 1.24 × 1.24 × 100 =
    // 153.76, which becomes 154. A power that overflows to infinity is caught by the cap test
    // below.
    double p = std::pow(factor, double(level) - 1.0) * double(start);
    if (p > double(kPriceCap)) {
        Log::Warning(capWarning);
        return kPriceCap;
    }
    // This narrowing affects the result: above 2^24 a float no longer holds every integer, so
    // 16,777,217 comes out as 16,777,216. Dropping the step would change large prices.
    float single = static_cast<float>(p);
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    double rounded = double(std::nearbyint(single));
    // Single precision turns every p from 2,147,483,584 up to the cap into 2^31.
    if (rounded > double(kPriceCap)) return kPriceCap;
    // Only a nonsensical negative starting price gets here; keep the conversion defined.
    if (!(rounded >= -9223372036854775808.0)) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(rounded);
}

Vector3 Uniform(float s) {
    return {s, s, s};
}

// A scale pop: up to `peak` and back to `rest`, 0.1 s each with the default ease.
void Pop(Transform& t, Vector3 peak, Vector3 rest) {
    // The completion callback runs after this function has returned, so it captures a Ref by value
    // and not the reference parameter.
    Ref<Transform> target(t);
    Tweens::Scale(t, peak, 0.1f).OnComplete([target, rest] { Tweens::Scale(*target, rest, 0.1f); });
}

}  // namespace

void MainMachine::ArrowsOffWhereUnaffordable() {
    for (const Ref<MainMachine>& m : GameManager::Instance->GetMainMachineList()) {
        // Stands at their top level are left out because CheckMaxUpgrade has already turned their
        // arrow off.
        if (m->enabled() && m->machineLevel != m->levleSo->machineMaxLevel &&
            EconomyManager::Instance->GetTotalCoins() < m->upgradeCost)
            m->UpArrowOff();
    }
}

// ---- lifecycle ------------------------------------------------------------------

void MainMachine::Awake() {
    detectorCollider = GetComponent<BoxCollider>();
    closeButton->onClick.AddListener(this, &MainMachine::OnCloseButtonDown);
    upgradeButton->onClick.AddListener(this, &MainMachine::OnUpgradeButtonDown);
}

void MainMachine::OnEnable() {
    UIManager::DeletePref.Add(this, &MainMachine::DeletePrefsNow);
}

void MainMachine::OnDisable() {
    UIManager::DeletePref.Remove(this, &MainMachine::DeletePrefsNow);
}

void MainMachine::Start() {
    MachineMenuOpener::canOpenUiEvent.RaiseIfHeard();
    // Both saved numbers must be in place before the calls below, which all derive from them.
    machineLevel = LoadMachineLevelPref();
    profitMultipler = LoadMachineMultiplierPref();
    // A missing key reads as 0, so a first start becomes level 1 and is saved as such.
    if (machineLevel == 0) {
        machineLevel = 1;
        SaveMachineLevelPref();
    }
    SetMachineLevelText();
    CalculateUpgradePrice();
    SetUpgradeCostText();
    CalculateSellPrice();
    SetSellPriceText();
    SetFillImage();
    UnlockTables();
    EnableStars();
    SetPrepareTime();
    RemoveBoxOnPrefLoadf();
    CheckMaxUpgrade();
    if (machineLevel > 0) detectorCollider->SetEnabled(true);
}

// ---- economy --------------------------------------------------------------------

MachinePoints* MainMachine::GetFreeMachinePoint() {
    // The first free point in list order wins. The pointer leads into the vector, so it must not
    // be kept across a resize, and the point is not marked occupied here. With every point locked
    // or busy the result is null.
    for (MachinePoints& p : machinePoints)
        if (p.isUnlocked && !p.isOccupied) return &p;
    return nullptr;
}

bool MainMachine::IsUpgradePossible() const {
    return EconomyManager::Instance->GetTotalCoins() >= upgradeCost;
}

void MainMachine::CalculateUpgradePrice() {
    upgradeCost = GrowthPrice(1.24, machineLevel, startingUpgradePrice,
                              "Upgrade price too large, capping value to prevent overflow!");
}

void MainMachine::CalculateSellPrice() {
    // Between these two statements sellPrice holds only the grown base, which the second one reads
    // and doubles. Starting again from the base each time keeps repeated calls from piling up
    // doublings.
    sellPrice = GrowthPrice(1.12, machineLevel, startingSellPrice,
                            "Sell price is too large and may cause an overflow!");
    sellPrice = CalculateSellMultiplierPrice();
}

int64_t MainMachine::CalculateSellMultiplierPrice() const {
    double v = double(sellPrice);
    // Each profit step doubles the price: a base of 50 with three steps gives 100, 200, then 400.
    // A count of zero leaves the base as it is.
    for (int32_t i = 0; i < profitMultipler; ++i) {
        Log::Info("Increasing sell price");
        // Tested before doubling: anything above 2^62 would pass 2^63. Exactly 2^62 gets through,
        // doubles to 2^63 and is caught after the loop, since that value no longer fits the
        // integer type.
        if (v > 4611686018427387904.0) {
            Log::Warning("Sell price too large, capping value to prevent overflow!");
            return kSellCap;
        }
        v = v + v;
    }
    if (v >= 9223372036854775808.0) return kSellCap;
    if (v < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

void MainMachine::OnUpgradeButtonDown() {
    if (EconomyManager::Instance->GetTotalCoins() < upgradeCost) return;
    // The coins go first, because CalculateUpgradePrice below overwrites upgradeCost with the
    // price of the next level.
    EconomyManager::Instance->DecreaseCoins(upgradeCost);
    machineLevel += 1;
    SaveMachineLevelPref();

    SetMachineLevelText();
    CalculateUpgradePrice();
    SetUpgradeCostText();
    CalculateSellPrice();
    SetSellPriceText();
    CheckMaxUpgrade();
    SetFillImage();
    UnlockTables();

    Analytics::DesignEvent("machineUpgrade" + ItemKey(), float(machineLevel));
    powerUpManager::Instance->SetColors();
    machineUpgraded.RaiseIfHeard();
    // Spending coins here can put other stands' upgrades out of reach too, so the whole list is
    // checked, after the payment.
    ArrowsOffWhereUnaffordable();

    EnableStars();
    EnableProfitMultiplier();
    // At a milestone ProfitStep has already done this; the repeat gives the same price because the
    // calculation restarts from the base.
    CalculateSellPrice();
    SetSellPriceText();
    SoundManager::Instance->OnPowerDownButton();
    if (UnlockMachines::Instance) UnlockMachines::Instance->UnlockMachineArrow();
}

void MainMachine::ProfitStep() {
    profitMultipler += 1;
    // Start loads this count and does not work it out from the level, so each step has to be saved
    // at once.
    SaveMachineMultiplierPref();
    CalculateSellPrice();
    SetSellPriceText();
}

void MainMachine::EnableProfitMultiplier() {
    // Matches exact levels, so it must run once for each level reached: a second call at level 10
    // would double the price again. Upgrading one by one from 1 to 75 passes four milestones,
    // which makes the price 16 times the base.
    switch (machineLevel) {
        case 10:
            profitBonus->SetActive(true);
            machineBonus->SetActive(true);
            ProfitStep();
            break;
        case 25:
        case 50:
            profitBonus->SetActive(true);
            machineBonus->SetActive(false);
            ProfitStep();
            break;
        case 75:
            profitBonus->SetActive(true);
            ProfitStep();
            break;
        default:
            profitBonus->SetActive(false);
            machineBonus->SetActive(false);
            break;
    }
}

void MainMachine::CheckMaxUpgrade() {
    if (machineLevel != levleSo->machineMaxLevel) return;
    // Hiding the button is what ends the upgrades, as OnUpgradeButtonDown does not compare the
    // level with the maximum.
    upgradeButton->gameObject().SetActive(false);
    max->gameObject().SetActive(true);
    UpArrowOff();
}

void MainMachine::UnlockTables() {
    // Point i opens its table at entry i of the level asset, so the asset needs an entry for every
    // point. Tables are only ever switched on here.
    for (size_t i = 0; i < machinePoints.size(); ++i)
        if (machineLevel >= levleSo->machineLevels.at(i)) machinePoints[i].table->SetActive(true);
}

void MainMachine::SaveMachineLevelPref() {
    // The bare item name is the level's key; the profit steps add "x" and the points "point1" to
    // "point3". Two stands with the same item would share their saved data.
    Prefs::SetInt(ItemKey(), machineLevel);
}

int32_t MainMachine::LoadMachineLevelPref() const {
    return Prefs::GetInt(ItemKey(), 0);
}

void MainMachine::SaveMachineMultiplierPref() {
    Prefs::SetInt(ItemKey() + "x", profitMultipler);
}

int32_t MainMachine::LoadMachineMultiplierPref() const {
    return Prefs::GetInt(ItemKey() + "x", 0);
}

void MainMachine::DeletePrefsNow() {
    // Clears saved data only. The level and profit steps in memory stay, and the next upgrade
    // saves the level again.
    const std::string key = ItemKey();
    Prefs::DeleteKey(key + "x");
    Prefs::DeleteKey(key);
    Prefs::DeleteKey(key + "point1");
    Prefs::DeleteKey(key + "point2");
    Prefs::DeleteKey(key + "point3");
}

void MainMachine::IncreaseMachineLevel() {
    // Raises and saves the level without charging coins or refreshing prices, texts or tables;
    // that is left to the caller.
    machineLevel += 1;
    SaveMachineLevelPref();
}

void MainMachine::IncreaseProfitMultiplier(int timesIncrease) {
    // The sell price keeps its old value until CalculateSellPrice runs again.
    profitMultipler += timesIncrease;
    SaveMachineMultiplierPref();
}

// ---- menu -----------------------------------------------------------------------

void MainMachine::SetMachineLevelText() {
    levelText->text = "LEVEL " + std::to_string(machineLevel);
}

void MainMachine::SetUpgradeCostText() {
    upgradePriceText->text = FormatNumber(upgradeCost);
}

void MainMachine::SetSellPriceText() {
    sellPriceText->text = FormatNumber(sellPrice);
}

void MainMachine::SetPrepareTime() {
    timeText->text = Engine::Current().culture().FormatFloat(timeToPrepare) + "S";
}

void MainMachine::SetSellPriceText(int price) {
    // Changes the label only, not sellPrice, and prints plain digits without going through
    // FormatNumber.
    sellPriceText->text = std::to_string(price);
}

void MainMachine::SetUpgradePriceText(int price) {
    upgradePriceText->text = std::to_string(price);
}

std::string MainMachine::FormatNumber(int64_t number) {
    return FormatStandPrice(number);
}

void MainMachine::EnableStars() {
    // Each star depends on the level alone: at level 30 the first two are blue and the others
    // grey. The last three images are optional, the first two are required.
    auto pick = [this](int32_t from) { return machineLevel >= from ? bluestar : greystar; };
    star1->sprite = pick(10);
    star2->sprite = pick(25);
    if (star3) star3->sprite = pick(50);
    if (star4) star4->sprite = pick(75);
    if (star5) star5->sprite = pick(100);
}

std::optional<SliderStats> MainMachine::GetDifference() const {
    // Both ends are inclusive and the first match wins, so a level shared by two ranges belongs to
    // the earlier one.
    for (const SliderStats& s : levleSo->sliderStats)
        if (s.startingLevel <= machineLevel && s.endingLevel >= machineLevel) return s;
    return std::nullopt;
}

void MainMachine::SetFillImage() {
    std::optional<SliderStats> range = GetDifference();
    Log::Info("Machine Level: " + std::to_string(machineLevel) +
              ", Found Stats: " + (range ? std::to_string(range->startingLevel) : std::string()) +
              " to " + (range ? std::to_string(range->endingLevel) : std::string()));
    // With no matching range the bar keeps its previous fill.
    if (!range) return;
    float done = float(machineLevel) - float(range->startingLevel);
    float span = float(range->endingLevel) - float(range->startingLevel);
    // In a range from 10 to 25, level 16 gives 6 / 15 = 0.4.
    fillImage->SetFillAmount(done / span);
}

void MainMachine::UpAroowOn() {
    upArrow->SetActive(true);
    arrowScaleTween->Play();
    upgradeButtonImage->color = originalBlueColor;
}

void MainMachine::UpArrowOff() {
    upArrow->SetActive(false);
    arrowScaleTween->Pause();
    // Grey is only a colour here; the button stays clickable, and OnUpgradeButtonDown checks the
    // coins itself.
    upgradeButtonImage->color = greyButtonColor;
}

void MainMachine::OpenMenu() {
    Log::Info("Open Menu Called");
    OnOpenMenuButtonDown();
    // A table that is still popping from an earlier opening ends where that pop ends.
    tablePops_.resize(machinePoints.size());
    for (size_t i = 0; i < machinePoints.size(); ++i)
        tablePops_[i].Through(machinePoints[i].table->transform(), 1.2f, 0.1f, 0.1f);
    // Has to come last: OnOpenMenuButtonDown closes every listed stand, and each close raises the
    // event that allows taps again.
    MachineMenuOpener::cantOpenUIEvent.RaiseIfHeard();
}

void MainMachine::OnOpenMenuButtonDown() {
    UIManager::Instance->TurnOffAllMenus();
    for (const Ref<MainMachine>& m : GameManager::Instance->GetMainMachineList())
        m->CloseButtonDownSeperate();
    // Set after the loop, because CloseButtonDownSeperate resets the flag for every stand, this
    // one included.
    if (CameraMover::instance) CameraMover::instance->UIActive = true;
    Transform& panel = upgradeMenu->transform();
    // Scaled to zero before it is activated, so the panel does not show at full size before its
    // pop.
    panel.localScale = Vector3::zero();
    SoundManager::Instance->OnButtonDownSound();
    upgradeMenu->SetActive(true);
    Pop(panel, Uniform(1.2f), Vector3::one());
}

void MainMachine::CloseButtonDownSeperate() {
    MachineMenuOpener::canOpenUiEvent.RaiseIfHeard();
    if (CameraMover::instance) CameraMover::instance->UIActive = false;
    upgradeMenu->SetActive(false);
}

void MainMachine::OnCloseButtonDown() {
    if (CameraMover::instance) CameraMover::instance->UIActive = false;
    upgradeMenu->SetActive(false);
    MachineMenuOpener::canOpenUiEvent.RaiseIfHeard();
}

// ---- crates ---------------------------------------------------------------------

bool MainMachine::OpenCrateOnTap(std::string_view crateTag) {
    if (!Input::PointerDown()) return false;
    Ref<Camera> camera = Camera::main();
    RaycastHit hit;
    if (!Physics::Raycast(camera->ScreenPointToRay(Input::pointerPosition()), hit)) return false;
    GameObject& crate = hit.transform->gameObject();
    // The tag ties the tap to one item kind, so a stand ignores the crates of others.
    if (!crate.CompareTag(crateTag)) return false;

    Ref<playunlockParticle> effect = crate.GetComponent<playunlockParticle>();
    effect->smokeParticle->Play();
    SoundManager::Instance->OnCrateOpenSound();
    SoundManager::Instance->PlayStrongvibration();

    // A tap during the pop of an earlier one ends at that pop's end scale.
    standPop_.FromZero(transform(), 0.2f);

    crate.SetActive(false);
    CustomerInstantiate::Instance->SwitchOnSpawnLoop();
    UnlockNewMachine();
    return true;
}

void MainMachine::UnlockNewMachine() {
    // The level is 0 by default until Start loads it, and a call before that opens nothing.
    if (machineLevel < 1) return;
    detectorCollider->SetEnabled(true);
    bool opened = false;
    UnlockPoints(opened);
    // Units waiting for this stand can go to the points just opened at once.
    if (opened) CashierPrepareOrder::HandOutAfterFloorChange();
}

void MainMachine::UnlockPoints(bool& opened) {
    const std::string key = ItemKey();
    auto unlock = [&](size_t i) {
        // Reads the old state before the next line overwrites it. Points already open leave the
        // flag false, so repeated calls do not hand out orders again.
        opened = opened || !machinePoints[i].isUnlocked;
        machinePoints[i].isUnlocked = true;
        Prefs::SetInt(key + "point" + std::to_string(i + 1), 1);
    };
    // A stand has two or three points; a shorter list unlocks what it has.
    if (machinePoints.empty()) return;
    // The first point needs no more than level 1, the second level 10 and the third level 25.
    // Level 12 therefore opens two. These limits are fixed here and do not come from the level
    // asset that UnlockTables reads.
    unlock(0);
    if (machineLevel < 10) return;
    if (machinePoints.size() < 2) return;
    unlock(1);
    if (machineLevel < 25) return;
    if (machinePoints.size() < 3) return;
    unlock(2);
}

void MainMachine::RemoveBoxOnPrefLoadf() {
    const std::string key = ItemKey();
    // A key of a point the stand does not have (a third point on a two-point stand)
    // ends the restore at the last point, as the crate tap does.
    const int points = int(std::min<size_t>(machinePoints.size(), 3));
    // Runs upwards because UnlockNewMachine saves every point the level allows. At level 10 with
    // only "point1" saved, the first pass also saves "point2", and the second pass then finds it
    // and hides that crate as well.
    for (int n = 1; n <= points; ++n) {
        if (Prefs::GetInt(key + "point" + std::to_string(n), 0) != 1) continue;
        machinePoints.at(size_t(n - 1)).box->SetActive(false);
        UnlockNewMachine();
    }
}

SK_REGISTER_KEYED_COMPONENT(MainMachine, -50);

}  // namespace sk
