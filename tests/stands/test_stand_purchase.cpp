// Stand purchase: authored states at creation, buttons that read their entry at click
// time, and a purchase that leaves the arrows alone.
#include <gtest/gtest.h>

#include "platform/core/Culture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "stands/StandKinds.h"
#include "stands/UnlockMachines.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

using test::Field;

// Covers buying a stand, from the authored state through the click to the stored purchase. Each
// test registers its stands with Manage, then activates the unlock object, which applies the
// bought or locked state and makes the buttons usable. Coins are set after the world starts, and
// arrows change when UnlockMachineArrow is called, not on a purchase. A refused purchase shows a
// message that later hides itself.
class PurchaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetCulture(Culture::Get("en-US"));
        // Stays dormant until a test has added its entries, because activation works on the list
        // as it is then.
        unlockObject = &test::Dormant("Unlock");
        unlock = &unlockObject->AddComponent<UnlockMachines>();
        label = &test::Child<Text>(*unlockObject, "Message");
        label->gameObject().SetActive(false);
        Field<Ref<Text>>(*unlock, "notEnoughCoins") = label;
    }
    void SetCoins(int64_t c) { Field<int64_t>(*world.wallet, "totalCoins") = c; }
    // Builds one list entry with its own panel, button and arrow. The entry points at the rig's
    // stand, so price and bought flag are set on the stand itself and must be in place before
    // activation.
    void Manage(test::StandRig& r, int32_t price, bool bought) {
        MachineDetails d;
        d.mainMachine = r.stand;
        d.displayTable = &GameObject::Create(r.root->name + "Display");
        d.UnlockGameObject = &GameObject::Create(r.root->name + "Panel");
        d.unlockButton = &test::Child<Button>(*d.UnlockGameObject, "Buy");
        d.uparrow = &test::Child<Image>(*d.UnlockGameObject, "Arrow");
        r.stand->UnlockPrice = price;
        r.stand->machineUnlocked = bought;
        unlock->machineDetalsList.push_back(d);
    }
    MachineDetails& Entry(size_t i) { return unlock->machineDetalsList[i]; }
    bool ArrowShown(size_t i) { return Entry(i).uparrow->gameObject().activeSelf(); }

    Engine engine;
    test::World world{engine};
    GameObject* unlockObject = nullptr;
    UnlockMachines* unlock = nullptr;
    Text* label = nullptr;
};

}  // namespace

TEST_F(PurchaseTest, AuthoredBoughtStandIsEnabledAndStoresNothing) {
    test::StandRig& bought = world.AddStand<Fries>("Fries", ItemNames::fries, {-4, 2, 0}, 2);
    test::StandRig& locked = world.AddStand<Burger>("Burger", ItemNames::burger, {-4, 6, 0}, 2);
    Manage(bought, 50, true);
    Manage(locked, 50, false);
    // Activation alone sets these states, before the world has started: a bought stand shows its
    // table, a locked one its purchase panel.
    unlockObject->SetActive(true);
    EXPECT_TRUE(bought.stand->enabled());
    EXPECT_TRUE(Entry(0).displayTable->activeSelf());
    EXPECT_FALSE(Entry(0).UnlockGameObject->activeSelf());
    EXPECT_FALSE(locked.stand->enabled());
    EXPECT_FALSE(Entry(1).displayTable->activeSelf());
    EXPECT_TRUE(Entry(1).UnlockGameObject->activeSelf());

    world.Start();
    SetCoins(1000);
    unlock->UnlockMachineArrow();
    EXPECT_FALSE(ArrowShown(0));  // bought: never an arrow
    EXPECT_TRUE(ArrowShown(1));
    // The authored flag is not copied into Prefs, even after the start and an arrow refresh.
    EXPECT_FALSE(Prefs::HasKey("Friesisunlock"));
    EXPECT_EQ(bought.stand->machineLevel, 1);
}

TEST_F(PurchaseTest, ButtonBuysTheEntryItStandsForAndLeavesArrowsAlone) {
    test::StandRig& a = world.AddStand<Fries>("Fries", ItemNames::fries, {-4, 2, 0}, 2);
    test::StandRig& b = world.AddStand<Burger>("Burger", ItemNames::burger, {-4, 6, 0}, 2);
    Manage(a, 100, false);
    Manage(b, 150, false);
    unlockObject->SetActive(true);
    world.Start();
    // 151 is the smallest total that shows both arrows, since an arrow needs strictly more than
    // the price and the dearer stand costs 150.
    SetCoins(151);
    unlock->UnlockMachineArrow();
    ASSERT_TRUE(ArrowShown(0));
    ASSERT_TRUE(ArrowShown(1));

    // Clicking the second button must buy the second entry: 151 - 150 leaves 1 coin, and Fries
    // stays locked.
    Entry(1).unlockButton->onClick.Invoke();
    EXPECT_EQ(world.wallet->GetTotalCoins(), 1);
    EXPECT_EQ(Prefs::GetString("Burgerisunlock"), "Burger");
    EXPECT_TRUE(b.stand->enabled());
    EXPECT_TRUE(b.stand->machineUnlocked);
    EXPECT_TRUE(Entry(1).displayTable->activeSelf());
    EXPECT_FALSE(Entry(1).UnlockGameObject->activeSelf());
    EXPECT_FALSE(a.stand->enabled());
    // Neither arrow is refreshed by the purchase itself.
    EXPECT_TRUE(ArrowShown(0));
    // The arrow sits under a panel that is now inactive, but activeSelf reports the object's own
    // flag and ignores its parents.
    EXPECT_TRUE(ArrowShown(1));
    EXPECT_FALSE(label->gameObject().activeSelf());

    // Too few coins for the other stand: only the message.
    Entry(0).unlockButton->onClick.Invoke();
    EXPECT_EQ(world.wallet->GetTotalCoins(), 1);
    EXPECT_FALSE(a.stand->enabled());
    EXPECT_FALSE(Prefs::HasKey("Friesisunlock"));
    EXPECT_TRUE(label->gameObject().activeSelf());
    EXPECT_EQ(label->text, "Not Enough Coins!");
    // Long enough for the message to have hidden itself again.
    world.Run(2.1f);
    EXPECT_FALSE(label->gameObject().activeSelf());
}

}  // namespace sk
