// The two refreshes a stand upgrade asks for: the power-up cards' affordability and
// the locked stands' purchase arrows with the restore of stored purchases.
#include <gtest/gtest.h>

#include "boosts/AbstractParent.h"
#include "boosts/powerUpManager.h"
#include "platform/core/Culture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"
#include "stands/UnlockMachines.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

using test::Field;

// Drives real components in a small test world and reads the results off buttons, arrows and
// stored Prefs. The order matters: cards or stands are created first, then the world starts, then
// the coin total is written straight into the wallet. A refresh call follows, because writing the
// field does not refresh anything by itself. The last test uses its own engine and checks that the
// customer spawn loop cannot be switched on twice.
class TestCard : public AbstractParent {
    SK_TYPE(TestCard)
};
SK_REGISTER_COMPONENT(TestCard, 0);

class RefreshTest : public ::testing::Test {
protected:
    void SetUp() override { engine.SetCulture(Culture::Get("en-US")); }
    // Writes the wallet's field directly, past crediting and saving, so a refresh must be called
    // before buttons or arrows are checked.
    void SetCoins(int64_t c) { Field<int64_t>(*world.wallet, "totalCoins") = c; }
    // The host object stays dormant, so the card is put into the manager's list by hand instead of
    // relying on its activation. Cost and button are filled in before it is listed.
    TestCard& Card(const std::string& name, int64_t cost) {
        GameObject& go = test::Dormant(name);
        TestCard& c = go.AddComponent<TestCard>();
        c.cost = cost;
        c.button = &test::Child<Button>(go, "Buy");
        world.power->absParentList.push_back(&c);
        return c;
    }

    Engine engine;
    // Built from the engine, so it must stay declared after it: members are constructed in
    // declaration order and destroyed in reverse.
    test::World world{engine};
};

}  // namespace

TEST_F(RefreshTest, CardsArePayableFromTheirExactPrice) {
    TestCard& cheap = Card("Cheap", 50);
    TestCard& dear = Card("Dear", 500);
    world.Start();
    SetCoins(50);
    world.power->SetColors();
    EXPECT_TRUE(cheap.button->interactable);
    EXPECT_FALSE(dear.button->interactable);
    EXPECT_TRUE(world.power->redArrow->activeSelf());
    EXPECT_FALSE(world.power->allUpgradesComplete->gameObject().activeSelf());

    // One coin under the price of 50 turns the cheap card off. With no payable card left, the red
    // arrow goes off too.
    SetCoins(49);
    world.power->SetColors();
    EXPECT_FALSE(cheap.button->interactable);
    EXPECT_FALSE(world.power->redArrow->activeSelf());

    world.power->RemoveFromList(dear);
    world.power->RemoveFromList(dear);  // not listed any more: nothing
    ASSERT_EQ(world.power->absParentList.size(), 1u);
    // Emptying the list is what brings up the completion display; the red arrow stays off because
    // no card can be paid for.
    world.power->RemoveFromList(cheap);
    world.power->SetColors();
    EXPECT_FALSE(world.power->redArrow->activeSelf());
    EXPECT_TRUE(world.power->allUpgradesComplete->gameObject().activeSelf());
}

TEST_F(RefreshTest, SetColorsOnlyTurnsArrowsOff) {
    test::StandRig& a = world.AddStand<Burger>("Burger", ItemNames::burger, {-4, 6, 0}, 2);
    test::StandRig& b = world.AddStand<Fries>("Fries", ItemNames::fries, {-4, 2, 0}, 2);
    world.Start();
    a.stand->UpAroowOn();
    b.stand->UpAroowOn();
    b.stand->machineLevel = world.level->machineMaxLevel;  // at the top: left alone
    SetCoins(99);
    world.power->SetColors();
    EXPECT_FALSE(a.upArrow->activeSelf());
    EXPECT_TRUE(b.upArrow->activeSelf());
    // Raising the total does not bring the arrow back. Once SetColors has hidden it, another call
    // such as UpAroowOn has to show it.
    SetCoins(1000);
    world.power->SetColors();
    EXPECT_FALSE(a.upArrow->activeSelf());
}

TEST_F(RefreshTest, UnlockArrowRestoresStoredPurchasesAndNeedsMoreThanThePrice) {
    test::StandRig& a = world.AddStand<Burger>("Burger", ItemNames::burger, {-4, 6, 0}, 2);
    test::StandRig& b = world.AddStand<Fries>("Fries", ItemNames::fries, {-4, 2, 0}, 2);
    test::StandRig& c = world.AddStand<HotDog>("HotDog", ItemNames::hotdog, {-4, -2, 0}, 2);
    // Kept dormant until the list and the Prefs are filled, so activation already finds the three
    // entries.
    GameObject& go = test::Dormant("Unlock");
    UnlockMachines& unlock = go.AddComponent<UnlockMachines>();
    for (test::StandRig* r : {&a, &b, &c}) {
        MachineDetails d;
        d.mainMachine = r->stand;
        d.displayTable = &GameObject::Create(r->root->name + "Display");
        d.UnlockGameObject = &GameObject::Create(r->root->name + "Panel");
        d.uparrow = &test::Child<Image>(*d.UnlockGameObject, "Arrow");
        r->stand->UnlockPrice = 100;
        r->stand->machineUnlocked = false;
        // Stands begin disabled, so a stand found enabled later must have been restored.
        r->stand->SetEnabled(false);
        unlock.machineDetalsList.push_back(d);
    }
    Prefs::SetString("Burgerisunlock", "Burger");
    Prefs::SetString("Friesisunlock", "Burger");  // another stand's name restores nothing
    world.Start();
    go.SetActive(true);
    ASSERT_EQ(UnlockMachines::Instance.get(), &unlock);

    SetCoins(100);
    // By the end of this call Burger, whose stored value matches its name, is enabled and its
    // panel has given way to the display table. Fries holds the wrong value and stays locked.
    unlock.UnlockMachineArrow();
    EXPECT_TRUE(a.stand->enabled());
    EXPECT_TRUE(a.stand->machineUnlocked);
    EXPECT_TRUE(unlock.machineDetalsList[0].displayTable->activeSelf());
    EXPECT_FALSE(unlock.machineDetalsList[0].UnlockGameObject->activeSelf());
    EXPECT_FALSE(b.stand->enabled());
    auto arrowShown = [&](size_t i) {
        return unlock.machineDetalsList[i].uparrow->gameObject().activeSelf();
    };
    EXPECT_FALSE(arrowShown(0));  // bought
    EXPECT_FALSE(arrowShown(1));  // equal to the price
    // 101 is the first total above the price of 100, and the comparison is strict. Fries gets an
    // arrow as well, since its mismatched entry left it unbought.
    SetCoins(101);
    unlock.UnlockMachineArrow();
    EXPECT_TRUE(arrowShown(1));
    EXPECT_TRUE(arrowShown(2));

    // A restored stand runs its start step before its next frame.
    engine.Frame(test::kStep);
    EXPECT_EQ(a.stand->machineLevel, 1);
    // This stand was never enabled, so its start step has not run and the level is still 0.
    EXPECT_EQ(c.stand->machineLevel, 0);
}

}  // namespace sk

namespace sk {

TEST(SpawnSwitchTest, OneLoopRunsOnAndASecondSwitchOnWritesNothing) {
    Engine engine;
    GameObject& go = GameObject::Create("Spawner");
    CustomerInstantiate& spawner = go.AddComponent<CustomerInstantiate>();
    ASSERT_EQ(CustomerInstantiate::Instance.get(), &spawner);
    EXPECT_FALSE(spawner.IsSpawnLoopRunning());
    spawner.SwitchOnSpawnLoop();
    EXPECT_EQ(Prefs::GetInt("start"), 1);
    EXPECT_EQ(engine.routineCount(), 1u);
    // With the key gone, a write by the second call would show up as the key coming back.
    Prefs::DeleteKey("start");
    spawner.SwitchOnSpawnLoop();
    EXPECT_FALSE(Prefs::HasKey("start"));
    // Cycles of at most 2 seconds follow one another, one loop at a time, and each
    // new cycle stores the switch again.
    for (int i = 0; i < 5 * 60; ++i) engine.Frame(test::kStep);
    EXPECT_TRUE(spawner.IsSpawnLoopRunning());
    // Still one routine after 300 frames: a new cycle replaces the finished one and does not pile
    // up beside it.
    EXPECT_EQ(engine.routineCount(), 1u);
    EXPECT_EQ(Prefs::GetInt("start"), 1);
}

}  // namespace sk
