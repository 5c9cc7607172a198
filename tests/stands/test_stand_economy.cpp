// A stand's numbers: upgrade cost and sell price through single precision with their
// caps, profit doubling, stars, the progress fill, and the service points a crate
// unlocks at each level.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Culture.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

using test::Field;
using test::LogCapture;

// Puts a stand's arithmetic and menu output to the test without starting a game. A fixture
// attaches a burger stand to a dormant object and gives it a level settings object, and the tests
// then set public fields and call one operation at a time. Results are read back from the stand,
// from the images and texts wired to it, from Prefs and from captured log lines. Inputs must be
// assigned before the matching operation runs, because the operations take no arguments. A derived
// fixture adds crates and a detector collider for the unlocking rules.
const char* const kUpgradeCap = "Upgrade price too large, capping value to prevent overflow!";
const char* const kSellCap = "Sell price is too large and may cause an overflow!";
// Differs from the sell price warning above only by a missing "is", yet it belongs to the doubling
// step. The tests count the two separately, so the exact wording matters.
const char* const kDoublingCap = "Sell price too large, capping value to prevent overflow!";

// A stand on an inactive object: no lifecycle step runs, the operations are called
// directly.
class StandNumbersTest : public ::testing::Test {
protected:
    // The culture is fixed because the menu texts depend on its decimal separator. The two slider
    // ranges deliberately share level 10, which lets the fill test show which one wins.
    void SetUp() override {
        engine.SetCulture(Culture::Get("en-US"));
        level = std::make_unique<SO_LVL>();
        level->machineMaxLevel = 100;
        level->sliderStats = {{1, 10}, {10, 25}};
        GameObject& go = test::Dormant("BurgerStand");
        stand = &go.AddComponent<Burger>();
        // The fixture keeps ownership of the settings and the stand is handed only the raw
        // address, so level has to stay alive while the stand is used.
        stand->levleSo = level.get();
        // The item name is the stem of the Prefs keys, which is why the crate tests look for
        // "burgerpoint1" and "burgerx".
        Field<ItemNames>(*stand, "itemName") = ItemNames::burger;
    }

    int64_t UpgradeCostAt(int32_t level, int32_t start) {
        stand->machineLevel = level;
        stand->startingUpgradePrice = start;
        stand->CalculateUpgradePrice();
        return stand->upgradeCost;
    }
    // With steps left at 0 the multiplier is overwritten too, so a doubling from an earlier call
    // cannot leak into the next price.
    int64_t SellPriceAt(int32_t level, int32_t start, int32_t steps = 0) {
        stand->machineLevel = level;
        stand->startingSellPrice = start;
        stand->profitMultipler = steps;
        stand->CalculateSellPrice();
        return stand->GetSellPrice();
    }

    Engine engine;
    LogCapture quiet;
    std::unique_ptr<SO_LVL> level;
    MainMachine* stand = nullptr;
};

}  // namespace

TEST_F(StandNumbersTest, UpgradeCostGrowsByTwentyFourPercent) {
    // Each value is start * 1.24^(level - 1), rounded to a whole number from the unrounded power.
    // Level 3 gives 153.76, so 154; level 4 gives 190.66, so 191.
    const int64_t expected[] = {100, 124, 154, 191, 236, 293, 364, 451, 559, 693};
    for (int32_t lvl = 1; lvl <= 10; ++lvl)
        EXPECT_EQ(UpgradeCostAt(lvl, 100), expected[lvl - 1]) << lvl;
}

TEST_F(StandNumbersTest, SellPriceGrowsByTwelvePercentAndDoublesPerStep) {
    const int64_t expected[] = {10, 11, 13, 14, 16, 18, 20, 22, 25, 28};
    for (int32_t lvl = 1; lvl <= 10; ++lvl)
        EXPECT_EQ(SellPriceAt(lvl, 10), expected[lvl - 1]) << lvl;
    // Doubling works on the already rounded price. Level 10 is 27.73, rounded to 28, then 28 * 2 =
    // 56, whereas doubling first would give 55.46 and so 55.
    EXPECT_EQ(SellPriceAt(10, 10, 1), 56);
    // Three steps make 28 * 8 = 224.
    EXPECT_EQ(SellPriceAt(10, 10, 3), 224);
    // A negative step count doubles nothing and leaves the base price as it is.
    EXPECT_EQ(SellPriceAt(10, 10, -2), 28);
}

TEST_F(StandNumbersTest, SinglePrecisionDecidesTheRounding) {
    LogCapture logs;
    // 16,777,217 is 2^24 + 1, the first whole number a float cannot hold. Even at level 1, where
    // the growth factor is 1, the price passes through single precision and loses that one.
    EXPECT_EQ(UpgradeCostAt(1, 16'777'217), 16'777'216);
    // 4,194,307.44 is 4,194,307.5 in single precision, which rounds to the even side.
    EXPECT_EQ(UpgradeCostAt(2, 3'382'506), 4'194'308);
    EXPECT_EQ(SellPriceAt(1, 16'777'217), 16'777'216);
    // Losing precision is not a capping case, so nothing may be logged here.
    EXPECT_EQ(logs.sink.entries.size(), 0u);
}

TEST_F(StandNumbersTest, CostsAreCappedAtTheLargest32BitValue) {
    LogCapture logs;
    // Level 79 is the last one below the cap for a start of 100. One more factor of 1.24 would
    // give about 2.4 billion, above 2^31 - 1, so level 80 is capped and warns once.
    EXPECT_EQ(UpgradeCostAt(79, 100), 1'935'938'048);
    EXPECT_EQ(logs.Count(kUpgradeCap), 0u);
    EXPECT_EQ(UpgradeCostAt(80, 100), 2'147'483'647);
    EXPECT_EQ(logs.Count(kUpgradeCap), 1u);
    EXPECT_TRUE(logs.Has(LogLevel::Warning, kUpgradeCap));
    // Exactly the cap is not capped, yet becomes 2^31 in single precision: stored as
    // the cap, without a warning.
    EXPECT_EQ(UpgradeCostAt(1, std::numeric_limits<int32_t>::max()), 2'147'483'647);
    // This is 2^31 - 64, halfway between the neighbouring floats 2^31 - 128 and 2^31. The tie goes
    // to the even one, 2^31, so the cap is stored, and the count below shows that no second
    // warning was written.
    EXPECT_EQ(UpgradeCostAt(1, 2'147'483'584), 2'147'483'647);
    EXPECT_EQ(logs.Count(kUpgradeCap), 1u);
    EXPECT_EQ(SellPriceAt(200, 10), 2'147'483'647);
    EXPECT_TRUE(logs.Has(LogLevel::Warning, kSellCap));
}

TEST_F(StandNumbersTest, DoublingStopsAtTheLargest64BitValue) {
    LogCapture logs;
    // The base price is 2^31 - 1, and 32 doublings give (2^31 - 1) * 2^32 = 2^63 - 2^32, which
    // still fits in 64 bits. Each doubling writes one log line.
    EXPECT_EQ(SellPriceAt(1, std::numeric_limits<int32_t>::max(), 32), 9'223'372'032'559'808'512);
    EXPECT_EQ(logs.Count("Increasing sell price"), 32u);
    EXPECT_EQ(logs.Count(kDoublingCap), 0u);
    EXPECT_EQ(SellPriceAt(1, std::numeric_limits<int32_t>::max(), 33),
              std::numeric_limits<int64_t>::max());
    // The 33rd doubling logs its line as well before it is capped, hence 32 + 33 lines over both
    // calls.
    EXPECT_EQ(logs.Count("Increasing sell price"), 32u + 33u);
    EXPECT_EQ(logs.Count(kDoublingCap), 1u);
    // 2^62 doubles once more to 2^63, which does not fit and is held at the maximum.
    EXPECT_EQ(SellPriceAt(1, 1 << 30, 33), std::numeric_limits<int64_t>::max());
    // Unlike the call before, reaching exactly 2^63 is held at the maximum without another
    // warning, so the count stays at 1.
    EXPECT_EQ(logs.Count(kDoublingCap), 1u);
}

TEST_F(StandNumbersTest, StarsLightAtTheirLevels) {
    std::vector<std::unique_ptr<Sprite>> sprites;
    sprites.push_back(std::make_unique<Sprite>());
    sprites.push_back(std::make_unique<Sprite>());
    Sprite* blue = sprites[0].get();
    Sprite* grey = sprites[1].get();
    Field<Ref<Sprite>>(*stand, "bluestar") = blue;
    Field<Ref<Sprite>>(*stand, "greystar") = grey;
    GameObject& menu = test::Dormant("Menu");
    const char* names[] = {"star1", "star2", "star3", "star4", "star5"};
    std::vector<Image*> stars;
    for (const char* n : names) {
        stars.push_back(&test::Child<Image>(menu, n));
        Field<Ref<Image>>(*stand, n) = stars.back();
    }
    struct Case {
        int32_t level;
        int lit;
    };
    // The cases sit on both sides of every threshold: 10, 25, 50, 75 and 100 each light one more
    // star, and a level beyond 100 keeps all five.
    const Case cases[] = {{1, 0},  {9, 0},  {10, 1}, {24, 1}, {25, 2},  {49, 2},
                          {50, 3}, {74, 3}, {75, 4}, {99, 4}, {100, 5}, {150, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        stand->machineLevel = c.level;
        stand->EnableStars();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(stars[size_t(i)]->sprite.get(), i < c.lit ? blue : grey);
    }
    // Without the optional stars 3 to 5, the first two still switch.
    for (const char* n : {"star3", "star4", "star5"}) Field<Ref<Image>>(*stand, n) = nullptr;
    // Level 30 would turn the third star grey if it were still wired. Its image keeps the old
    // sprite, which shows that a null reference is skipped and does not stop the others.
    stand->machineLevel = 30;
    stand->EnableStars();
    EXPECT_EQ(stars[1]->sprite.get(), blue);
    EXPECT_EQ(stars[2]->sprite.get(), blue);  // as level 150 left it
}

TEST_F(StandNumbersTest, FillFollowsTheFirstRangeHoldingTheLevel) {
    GameObject& menu = test::Dormant("Menu");
    stand->fillImage = &test::Child<Image>(menu, "Fill");
    struct Case {
        int32_t level;
        bool found;
        int32_t from, to;
        float fill;
        const char* line;
    };
    // The fill is (level - from) / (to - from). Level 10 lies in both ranges and takes the first,
    // so it reads 9 / 9 = 1, while level 11 reads 1 / 15. The order of the cases matters: levels
    // 30 and 0 match no range and must leave the 2 / 15 set by level 12.
    const Case cases[] = {
        {1, true, 1, 10, 0.0f, "Machine Level: 1, Found Stats: 1 to 10"},
        {10, true, 1, 10, 1.0f, "Machine Level: 10, Found Stats: 1 to 10"},
        {11, true, 10, 25, 1.0f / 15.0f, "Machine Level: 11, Found Stats: 10 to 25"},
        {12, true, 10, 25, 2.0f / 15.0f, "Machine Level: 12, Found Stats: 10 to 25"},
        {30, false, 0, 0, 2.0f / 15.0f, "Machine Level: 30, Found Stats:  to "},
        {0, false, 0, 0, 2.0f / 15.0f, "Machine Level: 0, Found Stats:  to "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A fresh capture per case keeps a line logged for an earlier level from satisfying the
        // check.
        LogCapture logs;
        stand->machineLevel = c.level;
        auto range = stand->GetDifference();
        ASSERT_EQ(range.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(range->startingLevel, c.from);
            EXPECT_EQ(range->endingLevel, c.to);
        }
        stand->SetFillImage();
        EXPECT_FLOAT_EQ(stand->fillImage->fillAmount(), c.fill);
        EXPECT_TRUE(logs.Has(LogLevel::Info, c.line));
    }
}

TEST_F(StandNumbersTest, TextsOfTheMenu) {
    GameObject& menu = test::Dormant("Menu");
    Text& levelText = test::Child<Text>(menu, "Level");
    Text& time = test::Child<Text>(menu, "Time");
    Text& sell = test::Child<Text>(menu, "Sell");
    Field<Ref<Text>>(*stand, "levelText") = &levelText;
    Field<Ref<Text>>(*stand, "timeText") = &time;
    Field<Ref<Text>>(*stand, "sellPriceText") = &sell;
    stand->machineLevel = 100;
    stand->SetMachineLevelText();
    EXPECT_EQ(levelText.text, "LEVEL 100");
    for (auto [seconds, shown] : {std::pair{2.5f, "2.5S"}, {1.25f, "1.25S"}, {3.0f, "3S"}}) {
        stand->timeToPrepare = seconds;
        stand->SetPrepareTime();
        EXPECT_EQ(time.text, shown);
    }
    // Level 1 with no steps makes the sell price equal to the start price, which the text then
    // shortens to millions.
    SellPriceAt(1, 1'500'000);
    stand->SetSellPriceText();
    EXPECT_EQ(sell.text, "1.5M");
    // The culture is read when the text is made, so switching it midway is enough. A whole number
    // looks the same in both cultures; only 1.5 shows the German comma.
    engine.SetCulture(Culture::Get("de-DE"));
    stand->SetPrepareTime();
    EXPECT_EQ(time.text, "3S");
    stand->timeToPrepare = 1.5f;
    stand->SetPrepareTime();
    EXPECT_EQ(time.text, "1,5S");
}

// ---- service points ---------------------------------------------------------------

namespace {

class CrateUnlockTest : public StandNumbersTest {
protected:
    // Gives the stand `points` service points with crates, and its detector collider.
    void WithPoints(int points) {
        collider = &stand->gameObject().AddComponent<BoxCollider>();
        // The collider starts disabled so that a test can see the unlocking enable it.
        collider->SetEnabled(false);
        Field<Ref<BoxCollider>>(*stand, "detectorCollider") = collider;
        for (int i = 0; i < points; ++i) {
            MachinePoints p;
            p.box = &GameObject::Create("Crate" + std::to_string(i + 1));
            stand->GetMachinePointsList().push_back(p);
        }
    }
    std::vector<bool> Unlocked() {
        std::vector<bool> out;
        for (auto& p : stand->GetMachinePointsList()) out.push_back(p.isUnlocked);
        return out;
    }
    // Three keys are read whatever the number of points, which reveals a key written for a point
    // the stand does not have.
    std::vector<bool> Stored() {
        std::vector<bool> out;
        for (int n = 1; n <= 3; ++n)
            out.push_back(Prefs::GetInt("burgerpoint" + std::to_string(n)) == 1);
        return out;
    }
    std::vector<bool> CratesShown() {
        std::vector<bool> out;
        for (auto& p : stand->GetMachinePointsList()) out.push_back(p.box->activeSelf());
        return out;
    }
    BoxCollider* collider = nullptr;
};

}  // namespace

TEST_F(CrateUnlockTest, UnlockFollowsTheFixedLevels) {
    struct Case {
        int points;
        int32_t level;
        std::vector<bool> unlocked;
        std::vector<bool> stored;
    };
    // Level 1 opens the first point, level 12 has reached the second and level 25 the third. At
    // level 0 nothing opens and the collider stays off. With two points, level 30 must not store a
    // third key.
    const Case cases[] = {
        {3, 0, {false, false, false}, {false, false, false}},
        {3, 1, {true, false, false}, {true, false, false}},
        {3, 9, {true, false, false}, {true, false, false}},
        {3, 12, {true, true, false}, {true, true, false}},
        {3, 25, {true, true, true}, {true, true, true}},
        {3, 30, {true, true, true}, {true, true, true}},
        {2, 30, {true, true}, {true, true, false}},
        {2, 12, {true, true}, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, level " << c.level);
        // Stored points outlive a case. Without this, the third key written at level 30 would
        // still be there for the two-point case that expects it absent.
        Prefs::DeleteAll();
        stand->GetMachinePointsList().clear();
        WithPoints(c.points);
        stand->machineLevel = c.level;
        stand->UnlockNewMachine();
        EXPECT_EQ(Unlocked(), c.unlocked);
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(collider->enabled(), c.level >= 1);
    }
}

TEST_F(CrateUnlockTest, RestoreFollowsStoredPointsAndTheLevel) {
    WithPoints(3);
    // The level alone restores nothing: 12 is enough for two points, but with no stored point all
    // crates stay closed.
    stand->machineLevel = 12;
    stand->RemoveBoxOnPrefLoadf();
    EXPECT_EQ(CratesShown(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(Unlocked(), (std::vector<bool>{false, false, false}));

    // "point1" stored at level 12: the second point comes along and is stored too.
    Prefs::SetInt("burgerpoint1", 1);
    stand->RemoveBoxOnPrefLoadf();
    EXPECT_EQ(CratesShown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Unlocked(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Stored(), (std::vector<bool>{true, true, false}));
}

TEST_F(CrateUnlockTest, FreePointIsTheFirstUnlockedAndUnoccupied) {
    WithPoints(3);
    // The list is taken by reference because the flags are changed in place and the result is
    // compared with the address of an element.
    auto& points = stand->GetMachinePointsList();
    EXPECT_EQ(stand->GetFreeMachinePoint(), nullptr);
    points[1].isUnlocked = true;
    points[2].isUnlocked = true;
    EXPECT_EQ(stand->GetFreeMachinePoint(), &points[1]);
    points[1].isOccupied = true;
    EXPECT_EQ(stand->GetFreeMachinePoint(), &points[2]);
    points[2].isOccupied = true;
    EXPECT_EQ(stand->GetFreeMachinePoint(), nullptr);
}

TEST_F(CrateUnlockTest, DeletePrefsRemovesTheFiveKeysOnly) {
    // The keys are the level, the profit steps and the three points of this item. "fries" stands
    // for another item's progress, which has to survive.
    for (const char* k :
         {"burger", "burgerx", "burgerpoint1", "burgerpoint2", "burgerpoint3", "fries"})
        Prefs::SetInt(k, 1);
    stand->DeletePrefsNow();
    for (const char* k : {"burger", "burgerx", "burgerpoint1", "burgerpoint2", "burgerpoint3"})
        EXPECT_FALSE(Prefs::HasKey(k)) << k;
    EXPECT_TRUE(Prefs::HasKey("fries"));
}

}  // namespace sk
