// The loading bar's percentage and the offline-earnings arithmetic of the HUD.
#include <gtest/gtest.h>

#include "menus/SplashScreen.h"
#include "menus/UIManager.h"
#include "platform/core/Culture.h"
#include "platform/scene/Engine.h"

namespace sk {

// Ties go to the even neighbour: 0.125 gives 12.5 and prints 12, 0.375 gives 37.5 and prints 38,
// 0.625 gives 62.5 and prints 62. These fractions are exact in binary, so they are true ties.
TEST(SplashScreenTest, PercentRoundsHalvesToEven) {
    struct Case {
        float t;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0 %"},   {0.125f, "12 %"},  {0.375f, "38 %"}, {0.625f, "62 %"},
        {0.004f, "0 %"}, {0.996f, "100 %"}, {1.0f, "100 %"},
    };
    for (const Case& c : cases) EXPECT_EQ(SplashScreen::PercentText(c.t), c.text) << c.t;
}

TEST(OfflineEarningsTest, HoursKeepOneDecimalInTheCulture) {
    Engine engine;
    struct Case {
        int64_t seconds;
        float hours;
    };
    // Hours are rounded to one decimal with halves going up: 179 s is 0.0497 h and gives 0.0, 180
    // s is exactly 0.05 and gives 0.1, 1260 s is 0.35 and gives 0.4.
    const Case cases[] = {{0, 0.0f},    {59, 0.0f},   {60, 0.0f},   {179, 0.0f},
                          {180, 0.1f},  {900, 0.3f},  {1260, 0.4f}, {3600, 1.0f},
                          {5400, 1.5f}, {9000, 2.5f}, {10800, 3.0f}};
    for (const char* culture : {"en-US", "de-DE"}) {
        engine.SetCulture(Culture::Get(culture));
        for (const Case& c : cases)
            EXPECT_FLOAT_EQ(UIManager::SecondsToHours(c.seconds), c.hours)
                << culture << " " << c.seconds;
    }
    // The engine still has de-DE from the last pass of the loop; a whole number prints without
    // separator or decimals.
    EXPECT_EQ(engine.culture().FormatFloat(UIManager::SecondsToHours(10800)) + "/3H", "3/3H");
}

TEST(OfflineEarningsTest, TimeDifferenceTruncatesAndStaysInRange) {
    // Half an hour before midnight, so the first check crosses into the next day.
    const DateTime exit{2027, 1, 1, 23, 30, 0};
    EXPECT_EQ(UIManager::TimeDifferenceInSeconds(exit, {2027, 1, 2, 0, 30, 0}), 3600);
    EXPECT_EQ(UIManager::TimeDifferenceInSeconds(exit, exit), 0);
    // Across a month and a leap day.
    EXPECT_EQ(UIManager::TimeDifferenceInSeconds({2028, 2, 28, 12, 0, 0}, {2028, 3, 1, 12, 0, 0}),
              2 * 86400);
    // A clock set back gives a negative difference.
    EXPECT_EQ(UIManager::TimeDifferenceInSeconds(exit, {2027, 1, 1, 23, 0, 0}), -1800);
    // Decades away do not wrap around.
    EXPECT_EQ(UIManager::TimeDifferenceInSeconds({1970, 1, 1, 0, 0, 0}, {2100, 1, 1, 0, 0, 0}),
              std::numeric_limits<int32_t>::max());
}

}  // namespace sk
