// The standalone lemonade price widget: its price table by level counter, stepped by
// its start and by each click of its button.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "stands/EconomyLemonade.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

struct Widget {
    EconomyLemonade* widget;
    Button* button;
    Text* label;
};

// A widget with counter `level` (else the one it is built with), started.
Widget StartedWidget(Engine& engine, std::optional<int32_t> level = std::nullopt) {
    GameObject& go = test::Dormant("LemonadePrice");
    EconomyLemonade& w = go.AddComponent<EconomyLemonade>();
    w.lemonadeUpGradeButton = &test::Child<Button>(go, "Button");
    w.sellingPrice = &test::Child<Text>(go, "Price");
    if (level) w.MachineCurrentLevel = *level;
    go.SetActive(true);
    engine.Frame(test::kStep);
    return {&w, &*w.lemonadeUpGradeButton, &*w.sellingPrice};
}

}  // namespace

TEST(EconomyLemonadeTest, StartAndClicksWalkThePriceTable) {
    Engine engine;
    Widget w = StartedWidget(engine);
    EXPECT_EQ(w.label->text, "6");
    EXPECT_EQ(w.widget->MachineCurrentLevel, 2);

    // Counter before each click, and the price it shows.
    const std::vector<std::pair<int32_t, std::string>> table = {
        {2, "7"},   {8, "13"},  {9, "14"}, {10, "28"}, {11, "31"},
        {23, "67"}, {24, "70"}, {25, "0"}, {26, "0"},
    };
    for (const auto& [counter, price] : table) {
        w.widget->MachineCurrentLevel = counter;
        w.button->onClick.Invoke();
        EXPECT_EQ(w.label->text, price) << "counter " << counter;
        EXPECT_EQ(w.widget->MachineCurrentLevel, counter + 1);
    }
}

TEST(EconomyLemonadeTest, ZeroAndNegativeCounters) {
    Engine engine;
    EXPECT_EQ(StartedWidget(engine, 0).label->text, "5");
    EXPECT_EQ(StartedWidget(engine, -3).label->text, "0");
    Widget top = StartedWidget(engine, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(top.label->text, "0");
    EXPECT_EQ(top.widget->MachineCurrentLevel, std::numeric_limits<int32_t>::max());
}

}  // namespace sk
