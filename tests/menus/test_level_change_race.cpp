// The level change against work of the old level that lands in the same frame as the
// go press: a payout, or the end of a spawn cycle. The next level must start on a
// store that holds only the consent flag and its own name.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "floor/CustomerDataScript.h"
#include "floor/OrderPlacingPointData.h"
#include "platform/core/Culture.h"
#include "platform/scene/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/Journal.h"
#include "platform/scene/Prefs.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Scene.h"
#include "state/EconomyManager.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

using test::kStep;

// The first level with every stand bought, at the top level and open, customers
// coming, more coins than the next level's price, and the next-level menu open.
class LevelReady {
public:
    LevelReady() {
        engine.SetCulture(Culture::Get("en-US"));
        for (const char* key : {"policy", "OLSTenvorGameScene", "start"}) Prefs::SetInt(key, 1);
        Prefs::SetInt("CurrentTaskIndex", 3);
        for (const char* item : {"lemonade", "fries", "burger"}) {
            Prefs::SetInt(item, 50);
            // The first point stored opens every point the level allows at start.
            Prefs::SetInt(std::string(item) + "point1", 1);
        }
        Prefs::SetString("FriesStandisunlock", "FriesStand");
        Prefs::SetString("BurgerStandisunlock", "BurgerStand");
        Prefs::SetInt("totalCoinPref_high", 0);
        Prefs::SetInt("totalCoinPref_low", 600000);
        engine.LoadSceneNow("TenvorGameScene");
        Frame();
        Click("HUD/MenuButtons/NextLevelButton");
        for (int i = 0; i < 30; ++i) Frame();
    }

    void Frame() { engine.Frame(kStep); }

    void Press(const std::string& path, bool down) {
        GameObject* button = GameObject::Find(path);
        ASSERT_NE(button, nullptr) << path;
        Vector2 at = button->GetComponent<RectTransform>()->GetScreenRect().center();
        engine.Module<InputModule>().SetPointer(down, at);
    }
    void Click(const std::string& path) {
        Press(path, true);
        Frame();
        Press(path, false);
        Frame();
    }

    int64_t Coins() const { return EconomyManager::Instance->GetTotalCoins(); }
    size_t Customers() const {
        size_t n = 0;
        for (GameObject* root : engine.activeScene()->rootObjects())
            if (root->activeSelf() && root->GetComponent<CustomerDataScript>()) ++n;
        return n;
    }

    Engine engine{EngineConfig{SK_ASSETS_DIR_FOR_TESTS, 11}};
};

// The number of frames after the menu opened until the one in which `happened` first
// holds at its end, in a run without a go press.
int FrameOf(const std::function<bool(LevelReady&)>& happened) {
    LevelReady run;
    for (int f = 1; f <= 60 * 60; ++f) {
        run.Frame();
        if (happened(run)) return f;
    }
    ADD_FAILURE() << "never happened";
    return -1;
}

// The same run again, with the go button pressed so that its click lands in frame
// `target`; then checks the next level's start. `beforeGo` runs on the old level
// just before that frame; `oldWork`, when given, is a journal line that the old
// level writes in that frame.
void GoInFrame(int target, const std::function<void(LevelReady&)>& beforeGo, const char* oldWork) {
    ASSERT_GT(target, 1);
    LevelReady run;
    for (int f = 1; f < target - 1; ++f) run.Frame();
    const std::string go = "HUD/NextLevelMenu/Controls/GoButton";
    run.Press(go, true);
    run.Frame();
    beforeGo(run);
    run.engine.Module<Journal>().Clear();
    run.Press(go, false);
    run.Frame();

    // The old level's work did happen in that very frame, before the switch.
    const auto& lines = run.engine.Module<Journal>().lines();
    auto switched = std::find(lines.begin(), lines.end(), "scene TenvorGameScene 2");
    ASSERT_NE(switched, lines.end());
    if (oldWork) {
        auto work = std::find(lines.begin(), lines.end(), oldWork);
        ASSERT_NE(work, lines.end()) << oldWork;
        EXPECT_LT(work, switched);
    }

    std::vector<std::string> keys = run.engine.prefs().Keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"policy", "sceneName"}));
    EXPECT_EQ(Prefs::GetString("sceneName"), "TenvorGameScene 2");

    // The second level starts from nothing: ten coins, and nobody comes in before a
    // crate is opened.
    for (int i = 0; i < 5 * 60; ++i) run.Frame();
    EXPECT_EQ(run.Coins(), 10);
    EXPECT_FALSE(Prefs::HasKey("start"));
    EXPECT_EQ(run.Customers(), 0u);
}

}  // namespace

TEST(LevelChangeRace, GoPressedInTheFrameOfAPayout) {
    int64_t before = -1, unpaid = -1;
    int frame = FrameOf([&](LevelReady& run) {
        bool paid = before >= 0 && run.Coins() > before;
        if (paid) unpaid = before;
        before = run.Coins();
        return paid;
    });
    GoInFrame(
        frame, [&](LevelReady& run) { EXPECT_EQ(run.Coins(), unpaid); }, "sound coins");
}

TEST(LevelChangeRace, GoPressedInTheFrameASpawnCycleEnds) {
    size_t before = 0;
    bool first = true;
    int frame = FrameOf([&](LevelReady& run) {
        bool spawned = !first && run.Customers() > before;
        first = false;
        before = run.Customers();
        return spawned;
    });
    // The cycle that creates a customer ends by restarting the loop, which writes
    // "start" again. Runs repeat from their seed: the go run is the same run up to the
    // go press.
    size_t waiting = 0;
    FrameOf([&, f = 0](LevelReady& run) mutable {
        if (++f == frame - 1) waiting = run.Customers();
        return f == frame - 1;
    });
    GoInFrame(
        frame, [&](LevelReady& run) { EXPECT_EQ(run.Customers(), waiting); }, nullptr);
}

}  // namespace sk
