// The ad manager with the simulated network: loads and their logs, the held
// advertisements, the reward button and the 300 seconds of double income, the
// registration of the first manager, the paid-amount events; the pacer's timeline,
// the internet watch, and the review request.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/ADManage.h"
#include "ads/AdManager.h"
#include "ads/Review.h"
#include "ads/RewardedAD.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Journal.h"
#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "platform/services/Network.h"
#include "platform/services/Review.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/EconomyManager.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

using test::Field;

// Seconds given to each simulated frame. Waits end on frame boundaries, so the timed checks below
// leave a margin around the expected moment.
constexpr float kStep = 0.1f;

// Builds a wallet, a reward button and the ad manager in a new engine for each test. The wallet
// and the button are created dormant, so that their references are set before activation. The
// pacer is not part of the setup, because its own loads would change the journal counts.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& walletObject = test::Dormant("EconomyManager");
        wallet = &walletObject.AddComponent<EconomyManager>();
        // The field is reached by its name as text, so renaming it in the wallet means changing
        // this string too.
        Field<Ref<Text>>(*wallet, "totalCoinsText") = &test::Child<Text>(walletObject, "Coins");
        walletObject.SetActive(true);

        GameObject& b = test::Dormant("RewardButton");
        reward = &b.AddComponent<RewardedAD>();
        reward->rewardedButton = &b.AddComponent<Button>();
        reward->videoIcon = &test::Child<Image>(b, "VideoIcon");
        reward->fillImage = &test::Child<Image>(b, "Fill");
        reward->text = &test::Child<Text>(b, "Text");
        // A marker that the game does not write itself: the press test reads it back to prove that
        // the label was left alone.
        reward->text->text = "authored";
        b.SetActive(true);

        manager = &GameObject::Create("AdManager").AddComponent<AdManager>();
        engine.Frame(kStep);
    }

    // Adds the pacer with its two panels and runs its start step, which already requests one
    // advertisement of each kind. A test that wants no fill must set that before this call.
    AdManager& AddPacer() {
        GameObject& p = test::Dormant("ADManage");
        pacer = &p.AddComponent<ADManage>();
        warning = &GameObject::Create("AdWarning", &p.transform());
        offline = &GameObject::Create("NoInternet", &p.transform());
        // Hidden by hand, because the pacer leaves this panel as authored until its first network
        // check.
        offline->SetActive(false);
        Field<Ref<GameObject>>(*pacer, "adWarningGameObject") = warning;
        Field<Ref<GameObject>>(*pacer, "noInternetCanvas") = offline;
        p.SetActive(true);
        engine.Frame(kStep);  // the start step
        return *manager;
    }

    // Frames of kStep until `seconds` of real time have passed.
    void Run(double seconds) {
        // Rounds up to whole frames: Run(0.5) gives 5 frames, and Run(2.05) gives 21, which is
        // about 2.1 seconds.
        for (double t = 0; t + 1e-6 < seconds; t += kStep) engine.Frame(kStep);
    }
    // Frames until the scaled clock reaches `time`.
    void RunUntilScaled(double time) {
        while (Time::timeAsDouble() + 1e-6 < time) engine.Frame(kStep);
    }
    // Compares whole lines, so a load is counted only when its unit name is given, while show and
    // destroy lines end with the kind.
    size_t JournalCount(const std::string& line) {
        auto& lines = engine.Module<Journal>().lines();
        return size_t(std::count(lines.begin(), lines.end(), line));
    }
    HeadlessAdNetwork& net() { return HeadlessAdNetwork::Current(); }
    std::vector<AnalyticsEvent> Events(AnalyticsEvent::Category category) {
        std::vector<AnalyticsEvent> out;
        for (auto& e : AnalyticsModule::Current().events())
            if (e.category == category) out.push_back(e);
        return out;
    }

    // Declared before the log capture, so it is built first and destroyed last. The fixture does
    // not own the objects behind the pointers below and never deletes them.
    Engine engine;
    test::LogCapture logs;
    EconomyManager* wallet = nullptr;
    RewardedAD* reward = nullptr;
    AdManager* manager = nullptr;
    // This pointer and the two below stay null until AddPacer has run.
    ADManage* pacer = nullptr;
    GameObject* warning = nullptr;
    GameObject* offline = nullptr;
};

}  // namespace

TEST_F(AdsTest, CreationStartsBothServicesRegistersAndSurvivesSceneLoads) {
    EXPECT_TRUE(AnalyticsModule::Current().initialized());
    EXPECT_TRUE(net().initialized());
    EXPECT_EQ(AdManager::_instance().get(), manager);
    // Survival is proved by placement: the manager sits in the scene kept across loads, and no
    // load is run here.
    EXPECT_EQ(manager->gameObject().scene(), &engine.dontDestroyScene());

    // A later copy starts the services again but leaves the registration alone.
    AdManager& second = GameObject::Create("AdManager2").AddComponent<AdManager>();
    EXPECT_EQ(AdManager::_instance().get(), manager);
    EXPECT_EQ(second.gameObject().scene(), &engine.dontDestroyScene());
}

TEST_F(AdsTest, LoadsLogHoldAndDestroyTheHeldAdvertisement) {
    manager->LoadInterstitialAd();
    // The logged texts are compared letter for letter, so a spelling changed in the manager must
    // be changed here as well.
    EXPECT_TRUE(logs.Has(LogLevel::Info, "called to load interstatial ad!"));
    EXPECT_TRUE(logs.Has(LogLevel::Info, "Loading the interstitial ad."));
    EXPECT_TRUE(engine.Module<Journal>().Contains("ad load interstitial test-interstitial-unit"));
    // The result arrives with a later frame, so nothing is held directly after the request.
    EXPECT_FALSE(manager->_interstitialAd);
    engine.Frame(kStep);
    ASSERT_TRUE(manager->_interstitialAd);
    EXPECT_TRUE(logs.Has(LogLevel::Info, "Interstitial ad loaded with response : " +
                                             manager->_interstitialAd->GetResponseInfo()));

    // The next load destroys the held one at once; a failure leaves none held.
    net().SetFill(AdKind::Interstitial, false);
    manager->LoadInterstitialAd();
    EXPECT_FALSE(manager->_interstitialAd);
    EXPECT_EQ(JournalCount("ad destroy interstitial"), 1u);
    engine.Frame(kStep);
    EXPECT_FALSE(manager->_interstitialAd);
    EXPECT_TRUE(logs.Has(LogLevel::Error,
                         "interstitial ad failed to load an ad with error : No fill (code 3)"));

    net().SetFill(AdKind::Rewarded, false);
    manager->LoadRewardedAd();
    engine.Frame(kStep);
    EXPECT_TRUE(logs.Has(LogLevel::Info, "called to load rewarded ad!"));
    EXPECT_TRUE(logs.Has(LogLevel::Error,
                         "Rewarded ad failed to load an ad with error : No fill (code 3)"));
}

TEST_F(AdsTest, TwoLoadsBeforeTheFirstResultHoldEachResultInTurn) {
    // With a 1-second answer time, the requests made at 0 and 0.5 are answered at about 1.0 and
    // 1.5. The checks run at 1.1 and 1.7, one after each answer.
    net().SetFill(AdKind::Rewarded, true, 1.0f);
    manager->LoadRewardedAd();
    Run(0.5);
    manager->LoadRewardedAd();  // nothing held yet: nothing destroyed
    Run(0.6);
    ASSERT_TRUE(manager->_rewardedAd);
    RewardedAd* first = manager->_rewardedAd.get();
    Run(0.6);
    ASSERT_TRUE(manager->_rewardedAd);
    EXPECT_NE(manager->_rewardedAd.get(), first);
    EXPECT_EQ(net().liveAdCount(), 2u);  // replaced, not destroyed
    EXPECT_EQ(JournalCount("ad destroy rewarded"), 0u);
}

TEST_F(AdsTest, ShowInterstitialNeedsAShowableOne) {
    manager->ShowInterstitialAd();
    EXPECT_TRUE(logs.Has(LogLevel::Error, "Interstitial ad is not ready yet."));
    // A refused show must not be counted as a shown advertisement in analytics.
    EXPECT_TRUE(Events(AnalyticsEvent::Category::Design).empty());

    manager->LoadInterstitialAd();
    engine.Frame(kStep);
    manager->ShowInterstitialAd();
    EXPECT_TRUE(logs.Has(LogLevel::Info, "Showing interstitial ad."));
    EXPECT_EQ(net().AdOnShow(), manager->_interstitialAd.get());  // still held
    auto design = Events(AnalyticsEvent::Category::Design);
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].name, "showed interstatial ad");

    // Shown once: a second request is refused.
    net().CloseEarly();
    engine.Frame(kStep);
    // Still the one refusal from the top of the test: closing adds none. The next request adds the
    // second, although the used advertisement may still be held.
    EXPECT_EQ(logs.Count("Interstitial ad is not ready yet."), 1u);
    manager->ShowInterstitialAd();
    EXPECT_EQ(logs.Count("Interstitial ad is not ready yet."), 2u);
}

// Both kinds are shown in one test, so that the order of the events and the kind named in each are
// checked together.
TEST_F(AdsTest, PaidAmountsSendOneAdvertisementEventPerShow) {
    manager->LoadInterstitialAd();
    manager->LoadRewardedAd();
    engine.Frame(kStep);
    manager->ShowInterstitialAd();
    engine.Frame(kStep);
    net().CloseEarly();
    manager->ShowRewardedAd();
    engine.Frame(kStep);
    auto ads = Events(AnalyticsEvent::Category::Ad);
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0].JournalLine(), "analytics ad show interstitial AD_Mob Interstatial");
    EXPECT_EQ(ads[1].JournalLine(), "analytics ad show rewardedvideo AD_Mob rewarded");
}

TEST_F(AdsTest, PressWithoutARewardedAdRequestsOneAndChangesNothing) {
    // With nothing to show, the press turns into a load request. The button and its label must
    // stay as they are, because no reward was earned.
    reward->rewardedButton->onClick.Invoke();
    EXPECT_TRUE(logs.Has(LogLevel::Info, "called to load rewarded ad!"));
    EXPECT_TRUE(logs.Has(LogLevel::Info, "Loading the rewarded ad."));
    EXPECT_EQ(net().AdOnShow(), nullptr);
    EXPECT_TRUE(reward->rewardedButton->interactable);
    EXPECT_EQ(reward->text->text, "authored");
    EXPECT_FALSE(reward->fillImage->gameObject().activeSelf());
}

TEST_F(AdsTest, WatchedRewardDoublesIncomeFor300Seconds) {
    manager->LoadRewardedAd();
    engine.Frame(kStep);
    reward->rewardedButton->onClick.Invoke();
    ASSERT_NE(net().AdOnShow(), nullptr);
    net().WatchToEnd();
    engine.Frame(kStep);

    EXPECT_TRUE(wallet->reward2X);
    EXPECT_FALSE(reward->rewardedButton->interactable);
    EXPECT_FALSE(reward->videoIcon->gameObject().activeSelf());
    EXPECT_TRUE(reward->fillImage->gameObject().activeSelf());
    EXPECT_EQ(reward->text->text, "2x Profit");
    auto design = Events(AnalyticsEvent::Category::Design);
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0].name, "showed rewarded ad");
    int64_t before = wallet->GetTotalCoins();
    wallet->AddCoins(50);
    // The doubling is applied as coins are added: 50 coins raise the total by 100.
    EXPECT_EQ(wallet->GetTotalCoins(), before + 100);

    Run(150);
    // Halfway through, a value strictly between empty and full proves that the countdown moves,
    // without fixing its direction or exact value.
    float fill = reward->fillImage->fillAmount();
    EXPECT_GT(fill, 0.0f);
    EXPECT_LT(fill, 1.0f);
    // Brings the time to about 299.5 seconds, still doubled. The 0.6 seconds below cross the end
    // at 300.
    Run(149.5);
    EXPECT_TRUE(wallet->reward2X);
    // Counted just before the end, so that the increase can be tied to the load requested when the
    // doubling stops.
    size_t loadsBefore = JournalCount("ad load rewarded test-rewarded-unit");
    Run(0.6);
    EXPECT_FALSE(wallet->reward2X);
    EXPECT_TRUE(reward->rewardedButton->interactable);
    EXPECT_TRUE(reward->videoIcon->gameObject().activeSelf());
    EXPECT_FALSE(reward->fillImage->gameObject().activeSelf());
    // The image is hidden by now, but its fill must be back at full for the next reward.
    EXPECT_FLOAT_EQ(reward->fillImage->fillAmount(), 1.0f);
    EXPECT_EQ(reward->text->text, "2x Profit\n5mins");
    EXPECT_EQ(JournalCount("ad load rewarded test-rewarded-unit"), loadsBefore + 1);
}

TEST_F(AdsTest, ClosedBeforeTheRewardChangesNothing) {
    manager->LoadRewardedAd();
    engine.Frame(kStep);
    manager->ShowRewardedAd();
    net().CloseEarly();
    // Leaves ten frames in which a reward reported late would still show up.
    Run(1);
    EXPECT_FALSE(wallet->reward2X);
    EXPECT_TRUE(reward->rewardedButton->interactable);
    // The design event belongs to the earned reward and not to the show, so an early close sends
    // none.
    EXPECT_TRUE(Events(AnalyticsEvent::Category::Design).empty());
}

TEST_F(AdsTest, DoublingEndsOnTheWalletAndButtonRegisteredWhenItEnds) {
    manager->LoadRewardedAd();
    engine.Frame(kStep);
    manager->ShowRewardedAd();
    net().WatchToEnd();
    engine.Frame(kStep);
    ASSERT_TRUE(wallet->reward2X);

    // Another scene's wallet and button take over meanwhile.
    GameObject& w = test::Dormant("Wallet2");
    EconomyManager& wallet2 = w.AddComponent<EconomyManager>();
    Field<Ref<Text>>(wallet2, "totalCoinsText") = &test::Child<Text>(w, "Coins");
    // A later wallet takes over the registration when activated, unlike the ad manager, where the
    // first one keeps it.
    w.SetActive(true);
    // Set by hand, because this wallet did not get the reward: without a true value here, the end
    // of the doubling would leave no trace to check. The second button is disabled below for the
    // same reason.
    wallet2.reward2X = true;
    GameObject& b = test::Dormant("Button2");
    RewardedAD& reward2 = b.AddComponent<RewardedAD>();
    reward2.rewardedButton = &b.AddComponent<Button>();
    reward2.videoIcon = &test::Child<Image>(b, "VideoIcon");
    reward2.fillImage = &test::Child<Image>(b, "Fill");
    reward2.text = &test::Child<Text>(b, "Text");
    b.SetActive(true);
    reward2.rewardedButton->interactable = false;

    Run(301);
    EXPECT_FALSE(wallet2.reward2X);
    EXPECT_TRUE(wallet->reward2X);  // no longer registered: left as it was
    EXPECT_TRUE(reward2.rewardedButton->interactable);
    EXPECT_EQ(reward2.text->text, "2x Profit\n5mins");
    // The first button was replaced too, so nothing enables it again.
    EXPECT_FALSE(reward->rewardedButton->interactable);
}

TEST_F(AdsTest, EveryRewardGetsItsFullTimeAndTheLatestEndsTheDoubling) {
    // Loads one advertisement and watches it to the end. A failed ASSERT leaves just this lambda,
    // so the test itself would go on.
    auto watch = [&] {
        manager->LoadRewardedAd();
        engine.Frame(kStep);
        // Shown through the manager, since the reward button cannot be pressed while a doubling
        // runs.
        manager->ShowRewardedAd();
        ASSERT_NE(net().AdOnShow(), nullptr);
        net().WatchToEnd();
        engine.Frame(kStep);
    };
    watch();
    Run(100);
    watch();
    // The first reward's 300 seconds end: the second's doubling and countdown go on.
    Run(205);
    EXPECT_TRUE(wallet->reward2X);
    EXPECT_FALSE(reward->rewardedButton->interactable);
    EXPECT_TRUE(reward->fillImage->gameObject().activeSelf());
    EXPECT_GT(reward->fillImage->fillAmount(), 0.0f);
    EXPECT_EQ(reward->text->text, "2x Profit");
    // The second reward is about 205 seconds old here. 94 more make 299, still doubled, and the 2
    // after that make 301, past its end.
    Run(94);
    EXPECT_TRUE(wallet->reward2X);
    Run(2);
    EXPECT_FALSE(wallet->reward2X);
    EXPECT_TRUE(reward->rewardedButton->interactable);
    EXPECT_EQ(reward->text->text, "2x Profit\n5mins");
}

// ---- pacing ------------------------------------------------------------------------

TEST_F(AdsTest, PacerShowsAWarningThenTheInterstitialEvery83Seconds) {
    AddPacer();
    double start = Time::timeAsDouble();  // the pacer's start step ran in the last frame
    EXPECT_FALSE(warning->activeSelf());
    EXPECT_EQ(JournalCount("ad load interstitial test-interstitial-unit"), 1u);
    EXPECT_EQ(JournalCount("ad load rewarded test-rewarded-unit"), 1u);

    RunUntilScaled(start + 54.8);
    EXPECT_EQ(JournalCount("ad load interstitial test-interstitial-unit"), 1u);
    RunUntilScaled(start + 55.2);
    // The first interstitial is destroyed unshown; the held rewarded one is kept.
    EXPECT_EQ(JournalCount("ad load interstitial test-interstitial-unit"), 2u);
    EXPECT_EQ(JournalCount("ad destroy interstitial"), 1u);
    EXPECT_EQ(JournalCount("ad load rewarded test-rewarded-unit"), 1u);

    // One cycle lasts 83 seconds: the load comes at 55, the warning at 65 and the show at about
    // 68, then the next load at 138 and the next warning at 148.
    for (double at : {65.0, 148.0, 231.0}) {
        SCOPED_TRACE(at);
        RunUntilScaled(start + at - 0.2);
        EXPECT_FALSE(warning->activeSelf());
        RunUntilScaled(start + at + 0.2);
        EXPECT_TRUE(warning->activeSelf());
        // Counted while the warning is up, so the increase proves that the show follows the
        // warning and does not come with it.
        size_t shows = JournalCount("ad show interstitial");
        RunUntilScaled(start + at + 3.2);
        EXPECT_FALSE(warning->activeSelf());
        EXPECT_EQ(JournalCount("ad show interstitial"), shows + 1);
        net().CloseEarly();
    }
}

TEST_F(AdsTest, PacerWithoutFillLoadsEvery80SecondsAndNeverWarns) {
    // Set before the pacer exists, because its start step already sends the first request.
    net().SetFill(AdKind::Interstitial, false);
    AddPacer();
    double start = Time::timeAsDouble();
    // Without an advertisement the 3 seconds of warning drop out, so the loads are 80 seconds
    // apart and not 83: 55, 135, 215.
    for (double at : {55.0, 135.0, 215.0}) {
        SCOPED_TRACE(at);
        size_t loads = JournalCount("ad load interstitial test-interstitial-unit");
        RunUntilScaled(start + at - 0.2);
        EXPECT_EQ(JournalCount("ad load interstitial test-interstitial-unit"), loads);
        RunUntilScaled(start + at + 0.2);
        EXPECT_EQ(JournalCount("ad load interstitial test-interstitial-unit"), loads + 1);
    }
    RunUntilScaled(start + 300);
    EXPECT_EQ(JournalCount("ad show interstitial"), 0u);
    // A show request with nothing ready would log this error. Its absence proves that the pacer
    // checks first and does not rely on the refusal.
    EXPECT_FALSE(logs.Has(LogLevel::Error, "Interstitial ad is not ready yet."));
}

TEST_F(AdsTest, CycleReplacesAShownRewardedAdButKeepsAShowableOne) {
    AddPacer();
    double start = Time::timeAsDouble();
    // Gives the load from the start step a frame to deliver its result.
    engine.Frame(kStep);
    ASSERT_TRUE(manager->_rewardedAd);
    manager->ShowRewardedAd();  // the start step's one, now shown
    net().CloseEarly();
    RunUntilScaled(start + 55.2);
    EXPECT_EQ(JournalCount("ad destroy rewarded"), 1u);
    EXPECT_EQ(JournalCount("ad load rewarded test-rewarded-unit"), 2u);
    // The second load's advertisement was not shown, so the cycle at 138 keeps it and the count
    // stays at 2.
    RunUntilScaled(start + 138.2);
    EXPECT_EQ(JournalCount("ad load rewarded test-rewarded-unit"), 2u);
}

TEST_F(AdsTest, OfflineSlowsTheGameToATenthUntilTheNetworkIsBack) {
    AddPacer();
    Network::SetReachability(NetworkReachability::NotReachable);
    // Just over 2 seconds, enough for the next network check to see the change.
    Run(2.05);
    EXPECT_TRUE(offline->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);

    // A 30-second scaled wait now takes 300 seconds of real time.
    double scaledBefore = Time::timeAsDouble();
    Run(100);
    // 1000 frames of 0.1 seconds at a tenth of the speed move the scaled clock by 0.01 each, 10 in
    // total. The tolerance equals five such frames.
    EXPECT_NEAR(Time::timeAsDouble() - scaledBefore, 10.0, 0.05);

    Network::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    // Proves that the check runs on real time: at a scale of 0.1, a scaled wait of 2 seconds would
    // take 20 real ones.
    Run(2.05);
    EXPECT_FALSE(offline->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdsTest, NoInternetCanvasKeepsItsAuthoredStateUntilTheFirstCheck) {
    // Built without AddPacer, which hides the canvas itself and so would spoil the check.
    GameObject& p = test::Dormant("ADManage");
    ADManage& late = p.AddComponent<ADManage>();
    GameObject& w = GameObject::Create("AdWarning", &p.transform());
    GameObject& canvas = GameObject::Create("NoInternet", &p.transform());
    Field<Ref<GameObject>>(late, "adWarningGameObject") = &w;
    Field<Ref<GameObject>>(late, "noInternetCanvas") = &canvas;
    p.SetActive(true);
    EXPECT_FALSE(w.activeSelf());  // hidden from the creation step on
    Run(1.5);
    EXPECT_TRUE(canvas.activeSelf());
    // Reaches about 2.2 seconds, past the first check, which finds a network and hides the canvas.
    Run(0.7);
    EXPECT_FALSE(canvas.activeSelf());
}

// ---- review ------------------------------------------------------------------------

class ReviewTest : public AdsTest {
protected:
    // The start time is read after the frame that runs the start step, so the tests count their
    // 145 seconds from there.
    void AddReview() {
        GameObject::Create("Review").AddComponent<Review>();
        engine.Frame(kStep);
        start = Time::timeAsDouble();
    }
    double start = 0;
};

TEST_F(ReviewTest, RequestsAndLaunches145SecondsAfterStart) {
    AddReview();
    RunUntilScaled(start + 144.8);
    EXPECT_EQ(JournalCount("review request"), 0u);
    RunUntilScaled(start + 145.4);
    EXPECT_EQ(JournalCount("review request"), 1u);
    EXPECT_EQ(JournalCount("review launch"), 1u);
    Run(0.3);
    EXPECT_TRUE(logs.Has(LogLevel::Info, "launch completed"));
    Run(300);
    // Another 300 seconds would hold two more waits of 145, so an unchanged count proves that the
    // request is not repeated.
    EXPECT_EQ(JournalCount("review request"), 1u);
}

TEST_F(ReviewTest, AFailedRequestEndsSilently) {
    AddReview();
    // Set well before the request at 145, so the request itself fails and the launch is not
    // reached.
    HeadlessReviewStore::Current().SetNextResult(false);
    RunUntilScaled(start + 146);
    EXPECT_EQ(JournalCount("review request"), 1u);
    EXPECT_EQ(JournalCount("review launch"), 0u);
    EXPECT_FALSE(logs.Has(LogLevel::Info, "launch completed"));
}

TEST_F(ReviewTest, AFailedLaunchStillLogsLaunchCompleted) {
    AddReview();
    // Stops between the request and the launch, so that the failure set below hits the launch and
    // not the request.
    RunUntilScaled(start + 145.05);
    ASSERT_EQ(JournalCount("review request"), 1u);
    HeadlessReviewStore::Current().SetNextResult(false);
    Run(1);
    EXPECT_EQ(JournalCount("review launch"), 1u);
    // The message marks the end of the launch step, not its success.
    EXPECT_TRUE(logs.Has(LogLevel::Info, "launch completed"));
}

}  // namespace sk
