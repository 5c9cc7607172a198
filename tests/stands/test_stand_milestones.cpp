// Milestone cards: steps taken from the level asset, the card's text, and what a
// hidden card misses.
#include <gtest/gtest.h>

#include "platform/core/Culture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "stands/AchievementMachine.h"
#include "stands/StandKinds.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

using test::Field;

// Checks the cards that reward a stand for reaching a level. A card finds its stand by
// machineIndex and its milestone by stepIndex, then follows the shared machineUpgraded event to
// switch its collect button on. Collecting pays the wallet, stores a flag in Prefs and hides the
// card. Stored levels and flags must be written before the world starts, and the cards are read
// after a little over a second of run time, once their set-up is done.
class MilestoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetCulture(Culture::Get("en-US"));
        // With a top level of 100 this gives the steps 10, 25 and 100: the zero is dropped and the
        // top is appended. Step index 1 therefore means level 25.
        world.level->machineLevels = {0, 10, 25};
        world.level->machineMaxLevel = 100;
        rig = &world.AddStand<Fries>("FriesStand", ItemNames::fries, {-4, 2, 0}, 3);
    }
    AchievementMachine& Card(int32_t stepIndex, int32_t reward) {
        GameObject& go = test::Dormant("Card" + std::to_string(stepIndex));
        AchievementMachine& c = go.AddComponent<AchievementMachine>();
        Field<int32_t>(c, "machineIndex") = 0;
        Field<int32_t>(c, "stepIndex") = stepIndex;
        Field<int32_t>(c, "rewardAmount") = reward;
        Field<Ref<Text>>(c, "descriptiontext") = &test::Child<Text>(go, "Description");
        Field<Ref<Text>>(c, "rewardText") = &test::Child<Text>(go, "Reward");
        Field<Ref<Button>>(c, "rewardButton") = &test::Child<Button>(go, "Collect");
        // Activated last, so the card comes to life with its indices, texts and button already
        // set.
        go.SetActive(true);
        return c;
    }
    static Text& Description(AchievementMachine& c) {
        return *Field<Ref<Text>>(c, "descriptiontext");
    }
    static Button& Collect(AchievementMachine& c) { return *Field<Ref<Button>>(c, "rewardButton"); }
    void SetCoins(int64_t c) { Field<int64_t>(*world.wallet, "totalCoins") = c; }
    // Sets the level and raises the event by hand, without paying for an upgrade. Cards that are
    // inactive at this moment do not hear it.
    void Upgrade(int32_t level) {
        rig->stand->machineLevel = level;
        MainMachine::machineUpgraded.Raise();
    }

    Engine engine;
    test::World world{engine};
    test::StandRig* rig = nullptr;
};

}  // namespace

TEST_F(MilestoneTest, StepsComeFromNonZeroTableLevelsThenTheTop) {
    // The stand's level is stored under its item name. 24 is one short of the milestone, so the
    // card starts out not collectable.
    Prefs::SetInt("fries", 24);
    AchievementMachine& card = Card(1, 40);
    world.Start();
    world.Run(1.05f);
    EXPECT_EQ(Field<std::vector<int32_t>>(card, "steps"), (std::vector<int32_t>{10, 25, 100}));
    EXPECT_EQ(Description(card).text, "Upgrade FriesStand To Level 25");
    EXPECT_EQ(Field<Ref<Text>>(card, "rewardText")->text, "40");
    EXPECT_FALSE(Collect(card).interactable);
    Upgrade(25);
    EXPECT_TRUE(Collect(card).interactable);
    // Going past the milestone keeps the card collectable, and its text stays on level 25 instead
    // of moving on to 100.
    Upgrade(26);
    EXPECT_TRUE(Collect(card).interactable);
    EXPECT_EQ(Description(card).text, "Upgrade FriesStand To Level 25");

    SetCoins(7);
    Collect(card).onClick.Invoke();
    // The flag's key joins the stand object's name and the step index, so renaming the stand
    // object would lose collected flags.
    EXPECT_EQ(Prefs::GetInt("FriesStand1"), 1);
    EXPECT_EQ(world.wallet->GetTotalCoins(), 47);
    EXPECT_FALSE(card.gameObject().activeSelf());
}

TEST_F(MilestoneTest, HiddenCardMissesUpgradesAndShowsItsLastStateWhenShownAgain) {
    Prefs::SetInt("fries", 9);
    AchievementMachine& card = Card(0, 10);
    world.Start();
    world.Run(1.05f);
    ASSERT_FALSE(Collect(card).interactable);
    card.gameObject().SetActive(false);
    Upgrade(10);
    // Showing the card again does not recheck the stand, so the button stays off although level 10
    // has been reached.
    card.gameObject().SetActive(true);
    EXPECT_FALSE(Collect(card).interactable);
    // Past the milestone at the next refresh: the missed milestone can be collected.
    Upgrade(11);
    EXPECT_TRUE(Collect(card).interactable);
    EXPECT_EQ(Description(card).text, "Upgrade FriesStand To Level 10");
}

// No upgrade event is raised here: the set-up itself compares level 30 with the steps, so 10
// counts as reached and 100 does not.
TEST_F(MilestoneTest, StandPastTheMilestoneAtTheSetUpMakesTheCardCollectable) {
    Prefs::SetInt("fries", 30);
    AchievementMachine& passed = Card(0, 10);
    AchievementMachine& ahead = Card(2, 10);
    world.Start();
    world.Run(1.05f);
    EXPECT_TRUE(Collect(passed).interactable);
    EXPECT_EQ(Description(passed).text, "Upgrade FriesStand To Level 10");
    EXPECT_FALSE(Collect(ahead).interactable);
    EXPECT_EQ(Description(ahead).text, "Upgrade FriesStand To Level 100");
}

// The stored flag outranks the level: 30 is past step 10, yet the card is hidden and its button
// stays off.
TEST_F(MilestoneTest, CollectedCardIsHiddenAndNotCollectableAgain) {
    Prefs::SetInt("fries", 30);
    Prefs::SetInt("FriesStand0", 1);
    AchievementMachine& card = Card(0, 10);
    world.Start();
    world.Run(1.05f);
    EXPECT_FALSE(card.gameObject().activeSelf());
    EXPECT_FALSE(Collect(card).interactable);
}

}  // namespace sk
