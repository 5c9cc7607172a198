// A stand in a small level world: its start step, the upgrade with its order of
// effects, profit steps and the top level, opening and closing its menu by taps, and
// opening crates by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/Culture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Journal.h"
#include "platform/scene/Prefs.h"
#include "platform/services/Analytics.h"
#include "support/GameTestSupport.h"
#include "tutorial/ShowObjects.h"

namespace sk {

namespace {

using test::Field;
using test::StandRig;

// Plays whole stand scenarios in a small world holding a lemonade and a burger stand. Input enters
// through button clicks, pointer presses or direct calls, and the effects are checked in the
// stand, its menu, the wallet, Prefs, analytics and the journal of sounds and haptics. A test
// first stores the progress it needs, then builds the stands and starts the world, because the
// start step restores that progress. Some events are static, so a test that subscribes to one
// clears it before its own locals go away.
class StandFlowTest : public ::testing::Test {
protected:
    // Prices and times are compared as text, so the culture is fixed before the stands are built.
    void SetUp() override {
        engine.SetCulture(Culture::Get("en-US"));
        engine.Module<InputModule>();
    }
    // Builds the world with a lemonade stand (three points) and a burger stand (two).
    void Build() {
        lemonade = &world.AddStand<LemonadeMachine>("Lemonade", ItemNames::lemonade, {-4, 6, 0}, 3);
        burger = &world.AddStand<Burger>("Burger", ItemNames::burger, {-4, -2, 0}, 2);
    }
    // Sets the running total and the stored one together, so that the two agree whichever is read.
    void SetCoins(int64_t coins) {
        Field<int64_t>(*world.wallet, "totalCoins") = coins;
        world.wallet->SaveCoinPref(coins);
    }
    // Counts lines equal to the whole text, not lines that merely contain it.
    size_t JournalCount(const std::string& line) {
        auto& lines = engine.Module<Journal>().lines();
        return size_t(std::count(lines.begin(), lines.end(), line));
    }
    // Goes through the button's listeners, so the wiring of the menu is tested along with the
    // upgrade itself.
    void Upgrade(StandRig& r, int times = 1) {
        for (int i = 0; i < times; ++i) r.upgradeButton->onClick.Invoke();
    }

    Engine engine;
    // Built from engine, so it has to be declared after it.
    test::World world{engine};
    StandRig* lemonade = nullptr;
    StandRig* burger = nullptr;
};

}  // namespace

TEST_F(StandFlowTest, FirstStartSavesLevelOneAndDrawsTheMenu) {
    Build();
    world.Start();
    MainMachine& s = *lemonade->stand;
    EXPECT_EQ(s.machineLevel, 1);
    // The default of -1 tells a stored level from a missing key.
    EXPECT_EQ(Prefs::GetInt("lemonade", -1), 1);
    EXPECT_EQ(s.profitMultipler, 0);
    EXPECT_EQ(s.upgradeCost, 100);
    EXPECT_EQ(s.GetSellPrice(), 10);
    EXPECT_EQ(lemonade->levelText->text, "LEVEL 1");
    EXPECT_EQ(lemonade->upgradeText->text, "100");
    EXPECT_EQ(lemonade->sellText->text, "10");
    EXPECT_EQ(lemonade->timeText->text, "1.5S");
    EXPECT_EQ(lemonade->stars[0]->sprite.get(), world.greyStar);
    EXPECT_TRUE(lemonade->tables[0]->activeSelf());   // table level 1
    EXPECT_FALSE(lemonade->tables[1]->activeSelf());  // table level 5
    EXPECT_TRUE(s.GetComponent<BoxCollider>()->enabled());
    // Level 1 is enough for the first point, but it waits for the crate to be tapped; starting
    // does not open it.
    EXPECT_FALSE(s.GetMachinePointsList()[0].isUnlocked);
    EXPECT_TRUE(lemonade->crates[0]->activeSelf());
    EXPECT_EQ(world.wallet->GetTotalCoins(), 10);
    EXPECT_EQ(world.coinsText->text, "10");
}

TEST_F(StandFlowTest, UpgradeSpendsExactCoinsAndIgnoresTooFew) {
    Build();
    world.Start();
    MainMachine& s = *lemonade->stand;
    // One coin short of the cost of 100: level, coins and sound must all stay untouched.
    SetCoins(99);
    Upgrade(*lemonade);
    EXPECT_EQ(s.machineLevel, 1);
    EXPECT_EQ(world.wallet->GetTotalCoins(), 99);
    EXPECT_EQ(JournalCount("sound power"), 0u);

    // Having exactly the cost is enough, and it leaves 0 both in the wallet and in the stored
    // total.
    SetCoins(100);
    Upgrade(*lemonade);
    EXPECT_EQ(s.machineLevel, 2);
    EXPECT_EQ(Prefs::GetInt("lemonade"), 2);
    EXPECT_EQ(world.wallet->GetTotalCoins(), 0);
    EXPECT_EQ(world.wallet->LoadCoinPref(), 0);
    EXPECT_EQ(world.coinsText->text, "0");
    EXPECT_EQ(s.upgradeCost, 124);
    EXPECT_EQ(s.GetSellPrice(), 11);
    EXPECT_EQ(lemonade->levelText->text, "LEVEL 2");
    EXPECT_EQ(lemonade->upgradeText->text, "124");
    EXPECT_EQ(JournalCount("sound power"), 1u);
    auto& events = AnalyticsModule::Current().events();
    // Asserted, not just expected, because back() on an empty list is undefined.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "machineUpgradelemonade");
    // The event carries the level reached, not the one left.
    EXPECT_EQ(events.back().value, 2.0f);
}

TEST_F(StandFlowTest, UpgradeTurnsOffArrowsThatCoinsNoLongerPay) {
    Build();
    world.Start();
    // Both arrows are switched on by hand, so the checks below can only pass if the upgrade
    // switches them off.
    lemonade->stand->UpAroowOn();
    burger->stand->UpAroowOn();
    EXPECT_TRUE(burger->upArrow->activeSelf());
    SetCoins(150);  // pays the lemonade upgrade (100), leaves less than the burger's (100)
    // This leaves 50 coins, too few for the lemonade stand's next cost of 124 and for the burger's
    // 100. The upgrade of one stand therefore has to refresh the other as well.
    Upgrade(*lemonade);
    EXPECT_FALSE(lemonade->upArrow->activeSelf());
    EXPECT_FALSE(burger->upArrow->activeSelf());
    EXPECT_EQ(Field<Ref<Image>>(*burger->stand, "upgradeButtonImage")->color,
              Color(0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(world.power->redArrow->activeSelf());
    EXPECT_TRUE(world.power->allUpgradesComplete->gameObject().activeSelf());
}

TEST_F(StandFlowTest, LevelTenBringsAProfitStepAndBothBonuses) {
    Build();
    world.Start();
    MainMachine& s = *lemonade->stand;
    int upgrades = 0;
    // The event is static and the handler refers to a local variable, so it must be cleared before
    // the test returns.
    MainMachine::machineUpgraded.Add([&] { ++upgrades; });
    SetCoins(1'000'000);
    // Eight upgrades lead from level 1 to 9, one short of the step. The first nine cost 2,472
    // coins together, so the million never runs out.
    Upgrade(*lemonade, 8);
    EXPECT_EQ(s.machineLevel, 9);
    EXPECT_FALSE(lemonade->profitBonus->activeSelf());
    Upgrade(*lemonade);
    EXPECT_EQ(s.machineLevel, 10);
    EXPECT_TRUE(lemonade->profitBonus->activeSelf());
    EXPECT_TRUE(lemonade->machineBonus->activeSelf());
    EXPECT_EQ(s.profitMultipler, 1);
    EXPECT_EQ(Prefs::GetInt("lemonadex"), 1);
    // The level 10 price of 28, doubled once.
    EXPECT_EQ(s.GetSellPrice(), 56);
    EXPECT_EQ(lemonade->sellText->text, "56");
    EXPECT_EQ(lemonade->stars[0]->sprite.get(), world.blueStar);
    EXPECT_EQ(upgrades, 9);
    EXPECT_TRUE(lemonade->tables[1]->activeSelf());
    // The bonuses show only for the upgrade that brings a step. At level 11 they are hidden again,
    // while the step itself stays.
    Upgrade(*lemonade);
    EXPECT_FALSE(lemonade->profitBonus->activeSelf());
    EXPECT_FALSE(lemonade->machineBonus->activeSelf());
    EXPECT_EQ(s.profitMultipler, 1);
    MainMachine::machineUpgraded.Clear();
}

TEST_F(StandFlowTest, RestoredStandKeepsItsStepsAndReachesTheTop) {
    // Both keys have to be stored before the start step reads them. Level 49 with a top level of
    // 50 leaves a single upgrade to go.
    Prefs::SetInt("lemonade", 49);
    Prefs::SetInt("lemonadex", 2);
    world.level->machineMaxLevel = 50;
    Build();
    world.Start();
    MainMachine& s = *lemonade->stand;
    EXPECT_EQ(s.profitMultipler, 2);
    // 100 * 1.24^48 is about 3.05 million, shown with one decimal, and the ".0" is kept.
    EXPECT_EQ(lemonade->upgradeText->text, "3.0M");
    SetCoins(10'000'000);
    Upgrade(*lemonade);
    EXPECT_EQ(s.machineLevel, 50);
    // Level 50 adds one step to the two restored ones, so stored steps are continued and not
    // counted anew from the level.
    EXPECT_EQ(s.profitMultipler, 3);
    EXPECT_FALSE(lemonade->upgradeButton->gameObject().activeSelf());
    EXPECT_TRUE(lemonade->maxMarker->gameObject().activeSelf());
    EXPECT_FALSE(lemonade->upArrow->activeSelf());
    EXPECT_EQ(lemonade->stars[2]->sprite.get(), world.blueStar);
}

TEST_F(StandFlowTest, TapOpensTheMenuAndBlocksTapsUntilItCloses) {
    Build();
    world.Start();
    world.ui->settingsMenu->SetActive(true);
    // A scale other than one shows that the table's pop returns to its own scale, while the menu
    // ends at one.
    lemonade->tables[0]->transform().localScale = {2, 2, 2};
    world.Tap(lemonade->position);
    EXPECT_TRUE(lemonade->menu->activeSelf());
    EXPECT_FALSE(world.ui->settingsMenu->activeSelf());
    EXPECT_TRUE(world.opener->cantOpenUI);
    EXPECT_TRUE(world.mover->UIActive);
    EXPECT_EQ(JournalCount("sound button"), 1u);

    // Long enough for the pops to finish before their end scales are compared.
    world.Run(0.5f);
    EXPECT_EQ(lemonade->menu->transform().localScale, Vector3::one());
    EXPECT_EQ(lemonade->tables[0]->transform().localScale, Vector3(2, 2, 2));

    world.Tap(burger->position);  // blocked
    EXPECT_FALSE(burger->menu->activeSelf());
    EXPECT_TRUE(lemonade->menu->activeSelf());

    // Closing lifts both blocks, the one on opening menus and the one on the camera; the burger
    // tap below depends on it.
    lemonade->closeButton->onClick.Invoke();
    EXPECT_FALSE(lemonade->menu->activeSelf());
    EXPECT_FALSE(world.opener->cantOpenUI);
    EXPECT_FALSE(world.mover->UIActive);

    world.Tap(burger->position);
    EXPECT_TRUE(burger->menu->activeSelf());
    EXPECT_FALSE(lemonade->menu->activeSelf());
}

TEST_F(StandFlowTest, MenuOpensAndClosesWithoutACameraMover) {
    Build();
    world.mover->SetEnabled(false);
    Destroy(*world.mover);
    world.Start();
    // If a mover were still registered, the rest would pass without testing anything, so the test
    // stops here.
    ASSERT_FALSE(CameraMover::instance);
    lemonade->stand->OnOpenMenuButtonDown();
    EXPECT_TRUE(lemonade->menu->activeSelf());
    EXPECT_FALSE(world.opener->cantOpenUI);  // a bound open does not block
    lemonade->stand->OnCloseButtonDown();
    EXPECT_FALSE(lemonade->menu->activeSelf());
}

TEST_F(StandFlowTest, CrateTapUnlocksPointsAndSwitchesSpawningOn) {
    Build();
    world.Start();
    int boxEvents = 0;
    // Static like the upgrade event, and its handler holds a reference to boxEvents, hence the
    // Clear at the end.
    ShowObjects::boxOpenEvent.Add([&] { ++boxEvents; });
    Vector3 crate1 = lemonade->crates[0]->transform().position();
    lemonade->stand->transform().localScale = {1.5f, 1.5f, 1.5f};

    world.Tap(burger->crates[0]->transform().position() + Vector3(0, 30, 0));  // nothing there
    EXPECT_FALSE(world.spawner->IsSpawnLoopRunning());

    auto& input = engine.Module<InputModule>();
    // The press is sent by hand and followed by one frame, so the checks run while the pop is
    // still near zero.
    input.SetPointer(true, world.ScreenOf(crate1));
    engine.Frame(test::kStep);
    EXPECT_FALSE(lemonade->crates[0]->activeSelf());
    EXPECT_LT(lemonade->stand->transform().localScale.x, 0.5f);  // popping up from zero
    EXPECT_TRUE(lemonade->stand->GetMachinePointsList()[0].isUnlocked);
    // At level 1 a crate opens only the first point; the second needs a higher level and gets no
    // key.
    EXPECT_FALSE(lemonade->stand->GetMachinePointsList()[1].isUnlocked);
    EXPECT_EQ(Prefs::GetInt("lemonadepoint1"), 1);
    EXPECT_FALSE(Prefs::HasKey("lemonadepoint2"));
    EXPECT_TRUE(world.spawner->IsSpawnLoopRunning());
    EXPECT_EQ(Prefs::GetInt("start"), 1);
    EXPECT_EQ(boxEvents, 1);
    EXPECT_EQ(JournalCount("sound crate"), 1u);
    EXPECT_EQ(JournalCount("haptic heavy"), 1u);
    EXPECT_EQ(JournalCount("particle " + lemonade->crates[0]->path()), 1u);
    input.SetPointer(false, world.ScreenOf(crate1));
    // The pop ends at 1.5, the scale the stand had when tapped, not at one.
    world.Run(0.3f);
    EXPECT_EQ(lemonade->stand->transform().localScale, Vector3(1.5f, 1.5f, 1.5f));

    // A burger crate is not the lemonade stand's, and tells the tutorial nothing.
    world.Tap(burger->crates[0]->transform().position());
    EXPECT_FALSE(burger->crates[0]->activeSelf());
    EXPECT_TRUE(burger->stand->GetMachinePointsList()[0].isUnlocked);
    EXPECT_FALSE(lemonade->stand->GetMachinePointsList()[1].isUnlocked);
    EXPECT_EQ(boxEvents, 1);
    ShowObjects::boxOpenEvent.Clear();
}

TEST_F(StandFlowTest, StartRestoresOpenedCrates) {
    Prefs::SetInt("lemonade", 12);
    // Only the first point is stored. Level 12 also entitles the stand to the second, so the start
    // step opens it and writes its key, while the third crate stays.
    Prefs::SetInt("lemonadepoint1", 1);
    Build();
    world.Start();
    auto& points = lemonade->stand->GetMachinePointsList();
    EXPECT_FALSE(lemonade->crates[0]->activeSelf());
    EXPECT_FALSE(lemonade->crates[1]->activeSelf());
    EXPECT_TRUE(lemonade->crates[2]->activeSelf());
    EXPECT_TRUE(points[0].isUnlocked);
    EXPECT_TRUE(points[1].isUnlocked);
    EXPECT_FALSE(points[2].isUnlocked);
    EXPECT_EQ(Prefs::GetInt("lemonadepoint2"), 1);
    EXPECT_TRUE(burger->crates[0]->activeSelf());
}

}  // namespace sk

namespace sk {

// Only a press opens a crate: a pointer that arrives held or is released over it does
// nothing, and the pop's end is the scale the stand has at the tap.
TEST_F(StandFlowTest, OnlyAPressOpensACrate) {
    Build();
    world.Start();
    auto& input = engine.Module<InputModule>();
    Vector2 crate = world.ScreenOf(burger->crates[0]->transform().position());
    Vector2 away = world.ScreenOf(burger->crates[0]->transform().position() + Vector3(0, 30, 0));

    // The press happens away from the crate in a frame of its own, so the pointer is already held
    // when it reaches the crate.
    input.SetPointer(true, away);
    engine.Frame(test::kStep);
    input.SetPointer(true, crate);  // dragged onto the crate
    world.Run(0.1f);
    input.SetPointer(false, crate);  // released on it
    world.Run(0.1f);
    EXPECT_TRUE(burger->crates[0]->activeSelf());
    EXPECT_FALSE(burger->stand->GetMachinePointsList()[0].isUnlocked);
    EXPECT_FALSE(Prefs::HasKey("burgerpoint1"));
    EXPECT_FALSE(world.spawner->IsSpawnLoopRunning());

    // Changed just before the tap, so ending at 0.5 proves that the scale is read at that moment
    // and not at the start.
    burger->stand->transform().localScale = {0.5f, 0.5f, 0.5f};
    world.Tap(burger->crates[0]->transform().position());
    world.Run(0.3f);
    EXPECT_FALSE(burger->crates[0]->activeSelf());
    EXPECT_EQ(burger->stand->transform().localScale, Vector3(0.5f, 0.5f, 0.5f));
}

}  // namespace sk
