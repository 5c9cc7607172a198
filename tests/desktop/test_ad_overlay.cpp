// The desktop's advertisement overlay: it covers the game, counts down, and ends the
// show with or without a reward depending on where and when the player taps.
#include <gtest/gtest.h>

#include "platform/backends/sdl/DesktopAdPresenter.h"
#include "platform/backends/sdl/OffscreenRenderer.h"
#include "platform/input/Screen.h"
#include "platform/scene/Engine.h"
#include "platform/services/Ads.h"

namespace sk {
namespace {

constexpr float kFrame = 1.0f / 60;

class AdOverlayTest : public ::testing::Test {
protected:
    Engine engine;
    DesktopAdPresenter presenter;
    // Fetched after the engine member is built, as members are initialised in the order they are
    // declared.
    HeadlessAdNetwork& ads = HeadlessAdNetwork::Current();
    int rewards = 0;

    void SetUp() override {
        Screen::SetSize(360, 640);
        ads.SetPresenter(&presenter);
    }
    // The network holds a bare pointer to the presenter, so it is taken back before the fixture
    // and its presenter are destroyed.
    void TearDown() override { ads.SetPresenter(nullptr); }

    void ShowRewarded() {
        RewardedAd* ad = nullptr;
        AdService::LoadRewarded("unit", [&](RewardedAd* a, const AdError*) { ad = a; });
        // The loaded ad arrives through the callback during a frame, so the pointer stays null
        // until one has run.
        engine.Frame(kFrame);
        ASSERT_NE(ad, nullptr);
        ad->Show([&](Reward) { ++rewards; });
        ASSERT_TRUE(presenter.showing());
    }
    void ShowInterstitial() {
        InterstitialAd* ad = nullptr;
        AdService::LoadInterstitial("unit", [&](InterstitialAd* a, const AdError*) { ad = a; });
        engine.Frame(kFrame);
        ASSERT_NE(ad, nullptr);
        ad->Show();
        ASSERT_TRUE(presenter.showing());
    }
    // Press and release must both be taken by the overlay, so that neither reaches the game
    // beneath. The frame afterwards lets the tap take effect.
    void Tap(Vector2 p) {
        EXPECT_TRUE(presenter.HandlePointer(true, p, Screen::width(), Screen::height()));
        EXPECT_TRUE(presenter.HandlePointer(false, p, Screen::width(), Screen::height()));
        engine.Frame(kFrame);
    }
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += kFrame) engine.Frame(kFrame);
    }
    Vector2 CloseBox() { return DesktopAdPresenter::CloseBox(360, 640).center(); }
};

TEST_F(AdOverlayTest, RewardedCoversTheGameAndItsCloseBoxEndsItWithoutReward) {
    EXPECT_FALSE(presenter.HandlePointer(true, {10, 10}, 360, 640));  // nothing on show yet
    ShowRewarded();
    OffscreenRenderer renderer(360, 640);
    renderer.Render(&presenter);
    Picture p = renderer.Snapshot();
    int dark = 0;
    // Counts nearly black pixels. The cover must darken more than half of the 360 by 640 picture,
    // that is over 115200 pixels.
    for (Pixel px : p.rows) dark += px.r < 40 && px.g < 40 && px.b < 50;
    EXPECT_GT(dark, int(p.rows.size()) / 2);

    Tap({180, 100});  // elsewhere during the countdown: nothing
    EXPECT_TRUE(presenter.showing());
    // The close box works during the countdown for a rewarded ad, at the price of the reward.
    Tap(CloseBox());
    EXPECT_FALSE(presenter.showing());
    EXPECT_EQ(ads.AdOnShow(), nullptr);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdOverlayTest, RewardedPaysWhenTappedAfterTheCountdown) {
    ShowRewarded();
    EXPECT_EQ(presenter.secondsLeft(), 5);
    // The extra tenth of a second, about six frames, makes sure that the countdown has really
    // reached zero.
    Wait(DesktopAdPresenter::kCountdownSeconds + 0.1f);
    EXPECT_EQ(presenter.secondsLeft(), 0);
    // The same spot did nothing during the countdown in the test above; now a tap there ends the
    // ad and pays once.
    Tap({180, 100});
    EXPECT_FALSE(presenter.showing());
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdOverlayTest, InterstitialStaysUntilItsCountdownIsOver) {
    ShowInterstitial();
    // Unlike a rewarded ad, an interstitial ignores its close box until the countdown is over.
    Tap(CloseBox());
    EXPECT_TRUE(presenter.showing());
    Wait(DesktopAdPresenter::kCountdownSeconds + 0.1f);
    Tap(CloseBox());
    EXPECT_FALSE(presenter.showing());
}

}  // namespace
}  // namespace sk
