// One food stand: its level and prices with their growth, caps and profit steps, the
// upgrade, its service points, the upgrade menu with its texts, stars, fill and
// arrow, and the crate unlock of its points. The ten item kinds extend it with their
// crate tap.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/BoxCollider.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "stands/IOpenMenu.h"
#include "stands/MachinePoints.h"
#include "stands/ScalePop.h"
#include "state/ItemNames.h"
#include "state/SO_LVL.h"
#include "state/SliderStats.h"

namespace sk {

class MainMachine : public Component, public IOpenMenu {
    SK_TYPE(MainMachine)
public:
    // Raised after every upgrade, once the new level and prices are in place.
    static inline Event<> machineUpgraded;

    int32_t machineLevel = 0;
    int64_t upgradeCost = 0;
    int32_t startingSellPrice = 0;
    int32_t startingUpgradePrice = 0;
    float timeToPrepare = 0;
    Ref<SO_LVL> levleSo;
    Ref<Image> fillImage;
    bool machineUnlocked = false;
    int32_t UnlockPrice = 0;
    int32_t profitMultipler = 0;
    Ref<Image> max;
    Ref<GameObject> profitBonus;
    Ref<GameObject> machineBonus;

    // ---- economy ----
    MachinePoints* GetFreeMachinePoint();
    bool IsUpgradePossible() const;
    void CalculateUpgradePrice();
    void CalculateSellPrice();
    int64_t CalculateSellMultiplierPrice() const;
    void OnUpgradeButtonDown();
    void EnableProfitMultiplier();
    void CheckMaxUpgrade();
    void UnlockTables();
    void SaveMachineLevelPref();
    int32_t LoadMachineLevelPref() const;
    void SaveMachineMultiplierPref();
    int32_t LoadMachineMultiplierPref() const;
    void DeletePrefsNow();
    void IncreaseMachineLevel();
    void IncreaseProfitMultiplier(int timesIncrease);
    ItemNames GetItemName() const { return itemName; }
    int32_t GetMachineLevel() const { return machineLevel; }
    int64_t GetSellPrice() const { return sellPrice; }
    const Ref<Button>& GetUpgradeButton() const { return upgradeButton; }
    std::vector<MachinePoints>& GetMachinePointsList() { return machinePoints; }

    // ---- menu ----
    void SetMachineLevelText();
    void SetUpgradeCostText();
    void SetSellPriceText();
    void SetPrepareTime();
    void SetSellPriceText(int price);
    void SetUpgradePriceText(int price);
    static std::string FormatNumber(int64_t number);
    void EnableStars();
    void SetFillImage();
    std::optional<SliderStats> GetDifference() const;
    void UpAroowOn();
    void UpArrowOff();
    // Turns off the up-arrow of every bought stand below its top level whose upgrade
    // the coins no longer pay (the upgrade and the power-up refresh share this rule).
    static void ArrowsOffWhereUnaffordable();
    void OpenMenu() override;
    void OnOpenMenuButtonDown();
    void CloseButtonDownSeperate();
    void OnCloseButtonDown();

    // ---- crates ----
    void UnlockNewMachine();
    void RemoveBoxOnPrefLoadf();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        v.Field("itemName", itemName);
        v.Field("greyButtonColor", greyButtonColor);
        v.Field("originalBlueColor", originalBlueColor);
        v.Field("upgradeMenu", upgradeMenu);
        v.Field("machinePoints", machinePoints);
        v.Field("upArrow", upArrow);
        v.Field("arrowScaleTween", arrowScaleTween);
        v.Field("bluestar", bluestar);
        v.Field("greystar", greystar);
        v.Field("star1", star1);
        v.Field("star2", star2);
        v.Field("star3", star3);
        v.Field("star4", star4);
        v.Field("star5", star5);
        v.Field("sellPriceText", sellPriceText);
        v.Field("upgradePriceText", upgradePriceText);
        v.Field("timeText", timeText);
        v.Field("levelText", levelText);
        v.Field("machineLevel", machineLevel);
        v.Field("upgradeCost", upgradeCost);
        v.Field("sellPrice", sellPrice);
        v.Field("upgradeButton", upgradeButton);
        v.Field("closeButton", closeButton);
        v.Field("upgradeButtonImage", upgradeButtonImage);
        v.Field("startingSellPrice", startingSellPrice, 0, 1e9);
        v.Field("startingUpgradePrice", startingUpgradePrice, 0, 1e9);
        v.Field("timeToPrepare", timeToPrepare, 0, 3600);
        v.Field("levleSo", levleSo);
        v.Field("fillImage", fillImage);
        v.Field("machineUnlocked", machineUnlocked);
        v.Field("UnlockPrice", UnlockPrice, 0, 1e9);
        v.Field("profitMultipler", profitMultipler);
        v.Field("max", max);
        v.Field("profitBonus", profitBonus);
        v.Field("machineBonus", machineBonus);
        v.Field("detectorCollider", detectorCollider);

        v.Method("CalculateUpgradePrice", &MainMachine::CalculateUpgradePrice);
        v.Method("CalculateSellPrice", &MainMachine::CalculateSellPrice);
        v.Method("OnUpgradeButtonDown", &MainMachine::OnUpgradeButtonDown);
        v.Method("EnableProfitMultiplier", &MainMachine::EnableProfitMultiplier);
        v.Method("CheckMaxUpgrade", &MainMachine::CheckMaxUpgrade);
        v.Method("UnlockTables", &MainMachine::UnlockTables);
        v.Method("SaveMachineLevelPref", &MainMachine::SaveMachineLevelPref);
        v.Method("SaveMachineMultiplierPref", &MainMachine::SaveMachineMultiplierPref);
        v.Method("DeletePrefsNow", &MainMachine::DeletePrefsNow);
        v.Method("IncreaseMachineLevel", &MainMachine::IncreaseMachineLevel);
        v.Method("SetMachineLevelText", &MainMachine::SetMachineLevelText);
        v.Method("SetUpgradeCostText", &MainMachine::SetUpgradeCostText);
        v.Method("SetSellPriceText",
                 static_cast<void (MainMachine::*)()>(&MainMachine::SetSellPriceText));
        v.Method("SetPrepareTime", &MainMachine::SetPrepareTime);
        v.Method("EnableStars", &MainMachine::EnableStars);
        v.Method("SetFillImage", &MainMachine::SetFillImage);
        v.Method("UpAroowOn", &MainMachine::UpAroowOn);
        v.Method("UpArrowOff", &MainMachine::UpArrowOff);
        v.Method("OpenMenu", &MainMachine::OpenMenu);
        v.Method("OnOpenMenuButtonDown", &MainMachine::OnOpenMenuButtonDown);
        v.Method("CloseButtonDownSeperate", &MainMachine::CloseButtonDownSeperate);
        v.Method("OnCloseButtonDown", &MainMachine::OnCloseButtonDown);
        v.Method("UnlockNewMachine", &MainMachine::UnlockNewMachine);
        v.Method("RemoveBoxOnPrefLoadf", &MainMachine::RemoveBoxOnPrefLoadf);
    }

protected:
    // The per-frame crate check of the item kinds: on a press whose ray hits an object
    // tagged `crateTag`, opens that crate and unlocks the points the level allows.
    // True when a crate was opened.
    bool OpenCrateOnTap(std::string_view crateTag);

    Ref<Button> upgradeButton;
    Ref<Button> closeButton;

private:
    // Marks every point the level allows as unlocked and saved; opened tells whether
    // one of them was locked before.
    void UnlockPoints(bool& opened);
    // Saved-data keys start with the item's name.
    std::string ItemKey() const { return ItemNameText(itemName); }
    void ProfitStep();

    ItemNames itemName = ItemNames::lemonade;
    Color greyButtonColor{0, 0, 0, 0};
    Color originalBlueColor{0, 0, 0, 0};
    Ref<GameObject> upgradeMenu;
    std::vector<MachinePoints> machinePoints;
    Ref<GameObject> upArrow;
    Ref<TweenAnimation> arrowScaleTween;
    Ref<Sprite> bluestar;
    Ref<Sprite> greystar;
    Ref<Image> star1, star2, star3, star4, star5;
    Ref<Text> sellPriceText, upgradePriceText, timeText, levelText;
    int64_t sellPrice = 0;
    Ref<Image> upgradeButtonImage;
    Ref<BoxCollider> detectorCollider;
    // The crate-tap pop of the stand and the menu-opening pops of its tables.
    ScalePop standPop_;
    std::vector<ScalePop> tablePops_;
};

}  // namespace sk
