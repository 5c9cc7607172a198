// The camera drag and its band, and the HUD's menu switch-off.
#include <gtest/gtest.h>

#include "menus/CameraMover.h"
#include "menus/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

using test::kStep;

// Drives one camera that starts at y = 3. The expected numbers below follow from a speed of 2
// units per second and a band from the starting height to 5 above it, so from 3 to 8.
class CameraMoverTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = &engine.Module<InputModule>();
        GameObject& go = GameObject::Create("Camera");
        go.transform().localPosition = {0, 3, -10};
        mover = &go.AddComponent<CameraMover>();
        engine.Frame(kStep);  // start step: the band starts at y = 3
    }
    float y() const { return mover->transform().position().y; }
    void Press(float screenY) {
        input->SetPointer(true, {100, screenY});
        engine.Frame(kStep);
    }
    void Hold(float screenY, float seconds) {
        // The small margin absorbs rounding in the summed steps. Without it the loop could run one
        // frame too many and miss the tolerances below.
        for (float t = 0; t < seconds - 1e-4f; t += kStep) {
            input->SetPointer(true, {100, screenY});
            engine.Frame(kStep);
        }
    }

    Engine engine;
    InputModule* input = nullptr;
    CameraMover* mover = nullptr;
};

}  // namespace

TEST_F(CameraMoverTest, HoldingAtThePressPointMovesNothing) {
    EXPECT_EQ(CameraMover::instance.get(), mover);
    Press(500);
    Hold(500, 1.0f);
    EXPECT_FLOAT_EQ(y(), 3.0f);
}

TEST_F(CameraMoverTest, DragMovesAtConstantSpeedWithinTheBand) {
    Press(500);
    EXPECT_FLOAT_EQ(y(), 3.0f);  // the press frame only records the origin
    Hold(900, 1.0f);
    EXPECT_NEAR(y(), 5.0f, 1e-3f);
    // The pointer was not released, so the origin is still 500, and one pixel above it moves the
    // camera as fast as 400 did: 3 to 5, then 5 to 7.
    Hold(501, 1.0f);  // how far above does not matter
    EXPECT_NEAR(y(), 7.0f, 1e-3f);
    Hold(900, 5.0f);
    // The step that passes startingY + 5 is still made, then it stays.
    float top = y();
    EXPECT_GT(top, 8.0f);
    EXPECT_LE(top, 8.0f + 2.0f * kStep + 1e-4f);
    Hold(900, 0.5f);
    EXPECT_FLOAT_EQ(y(), top);
    Hold(100, 10.0f);
    EXPECT_LT(y(), 3.0f);
    EXPECT_GE(y(), 3.0f - 2.0f * kStep - 1e-4f);
}

// The last hold tells the two origins apart: 800 is above 500 and moves the camera up, but it
// would be below 1000 and move it down.
TEST_F(CameraMoverTest, StandMenuStopsTheDragAndIgnoresPresses) {
    Press(500);
    Hold(900, 0.5f);
    float stopped = y();
    mover->UIActive = true;
    Hold(900, 0.5f);
    EXPECT_FLOAT_EQ(y(), stopped);
    input->SetPointer(false, {100, 900});
    engine.Frame(kStep);
    Press(1000);  // ignored: the origin stays at 500
    mover->UIActive = false;
    Hold(800, 0.5f);
    EXPECT_GT(y(), stopped);
}

// Hold counts unscaled frames, so one second at scale 0.1 gives 0.1 × 2 = 0.2 units. The scale is
// set through a static call, so it is put back at the end.
TEST_F(CameraMoverTest, ScaledTimeSlowsTheDrag) {
    Time::SetTimeScale(0.1f);
    Press(500);
    Hold(900, 1.0f);
    EXPECT_NEAR(y(), 3.2f, 1e-3f);
    Time::SetTimeScale(1.0f);
}

// Turned by 90 degrees, the same drag moves x by -2 and leaves y at 3.
TEST_F(CameraMoverTest, MovesAlongItsOwnUpAxis) {
    mover->transform().localRotation = Quaternion::Euler(0, 0, 90);  // up points to -x
    Press(500);
    Hold(900, 1.0f);
    Vector3 p = mover->transform().position();
    EXPECT_NEAR(p.x, -2.0f, 1e-3f);
    EXPECT_NEAR(p.y, 3.0f, 1e-3f);
}

TEST(UIManagerTest, TurnOffAllMenusHidesTheThreeMenus) {
    Engine engine;
    // The HUD stays dormant until its menus are assigned. The fourth menu is never handed to it
    // and serves as the control that must stay open.
    GameObject& hud = test::Dormant("HUD");
    UIManager& ui = hud.AddComponent<UIManager>();
    GameObject& settings = GameObject::Create("Settings");
    GameObject& powerUps = GameObject::Create("PowerUps");
    GameObject& nextLevel = GameObject::Create("NextLevel");
    GameObject& offline = GameObject::Create("Offline");
    ui.settingsMenu = &settings;
    test::Field<Ref<GameObject>>(ui, "upgradeMenu") = &powerUps;
    test::Field<Ref<GameObject>>(ui, "stallUpgradeMenu") = &nextLevel;
    hud.SetActive(true);
    EXPECT_EQ(UIManager::Instance.get(), &ui);
    ui.TurnOffAllMenus();
    EXPECT_FALSE(settings.activeSelf());
    EXPECT_FALSE(powerUps.activeSelf());
    EXPECT_FALSE(nextLevel.activeSelf());
    EXPECT_TRUE(offline.activeSelf());
    EXPECT_EQ(UIManager::FormatNumber(1'000'000'000'000'000), "Too large");
}

}  // namespace sk
