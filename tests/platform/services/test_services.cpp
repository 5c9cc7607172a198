// Outside services: advertising, settings, analytics, haptics, review, network
// reachability and the browser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Journal.h"
#include "platform/services/Ads.h"
#include "platform/services/Analytics.h"
#include "platform/services/Browser.h"
#include "platform/services/Haptics.h"
#include "platform/services/Network.h"
#include "platform/services/Review.h"
#include "platform/services/Settings.h"

namespace sk {

namespace {

// A test passes this where one frame boundary matters and the length of the frame does not.
constexpr float kFrame = 1.0f / 60;

// A fresh folder under the system's temporary directory, removed afterwards.
struct TempDir {
    // The process id keeps test programs running at the same time apart, and the shared counter
    // separates instances within one process, so process 4242 gets sk-services-4242-0, then
    // sk-services-4242-1.
    TempDir() {
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("sk-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The error_code overload reports a failed removal through ec instead of throwing, because
        // an exception leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Creates the parent folders first, so a nested name such as eth0/operstate works on an empty
    // folder. The stream is a temporary that closes at the end of its statement, so the text is on
    // disk when the call returns.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((path / relative).parent_path());
        std::ofstream(path / relative) << text;
    }
    std::filesystem::path path;
};

// A file that cannot be opened gives an empty list, so callers check the size before indexing.
// Line ends are dropped, and a last line without one still counts.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each test gets a new fixture and so a new engine. The log sink is registered in SetUp and
// removed in TearDown, before the members are destroyed; log is destroyed ahead of engine, so a
// sink left registered could be written to after its end.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { Log::AddSink(&log); }
    void TearDown() override { Log::RemoveSink(&log); }
    // Returns the journal's own list, not a copy, so it must be read again after each action, and
    // back() needs at least one line to be present.
    const std::vector<std::string>& journal() { return engine.Module<Journal>().lines(); }
    // Frames of `step` real seconds until `seconds` have passed.
    void Advance(float seconds, float step = 0.25f) {
        // The small tolerance stops rounding in the running sum from adding a frame.
        // Advance(0.75f) runs three frames, at t = 0, 0.25 and 0.5, and stops when t reaches 0.75.
        for (float t = 0; t + 1e-4f < seconds; t += step) engine.Frame(step);
    }

    Engine engine;
    CapturingLogSink log;
    // Must stay declared after engine: members are initialised in declaration order, and Current()
    // is asked only once the engine exists.
    HeadlessAdNetwork& ads = HeadlessAdNetwork::Current();
};

// ---- advertising ---------------------------------------------------------------------

struct LoadResult {
    int calls = 0;
    InterstitialAd* ad = nullptr;
    bool hadError = false;
    AdError error;
    int64_t frame = -1;
};

// The returned callback keeps a reference to r, so r must outlive the delivery, which happens in a
// later frame and not inside the load call.
std::function<void(InterstitialAd*, const AdError*)> Capture(LoadResult& r) {
    return [&r](InterstitialAd* ad, const AdError* error) {
        ++r.calls;
        r.ad = ad;
        r.hadError = error != nullptr;
        // The error is copied so that the test can still read it after the callback has returned.
        // A null pointer means the load succeeded and leaves r.error as it was.
        if (error) r.error = *error;
        r.frame = Engine::Current().time().frameCount;
    };
}

TEST_F(ServicesTest, AdLoadHonoursFillAndRealTimeLatency) {
    struct Case {
        bool fill;
        NetworkReachability network;
        int errorCode;
    };
    // The last row has fill but no network and expects the network error, so reachability decides
    // before fill does. An errorCode of 0 marks the row that must succeed.
    for (Case c : {Case{true, NetworkReachability::ReachableViaLocalAreaNetwork, 0},
                   Case{false, NetworkReachability::ReachableViaLocalAreaNetwork, AdError::kNoFill},
                   Case{true, NetworkReachability::NotReachable, AdError::kNetworkError}}) {
        SCOPED_TRACE(testing::Message() << "fill " << c.fill << " network " << int(c.network));
        Network::SetReachability(c.network);
        ads.SetFill(AdKind::Interstitial, c.fill, 1.0f);
        // A slowed game must not stretch the network's latency.
        engine.time().timeScale = 0.1f;
        LoadResult r;
        AdService::LoadInterstitial("unit-a", Capture(r));
        EXPECT_EQ(journal().back(), "ad load interstitial unit-a");
        // Three frames of 0.25 seconds leave a quarter of the one-second latency to run, so
        // nothing may have arrived. The fourth frame completes it.
        Advance(0.75f);
        EXPECT_EQ(r.calls, 0);
        Advance(0.25f);
        ASSERT_EQ(r.calls, 1);
        if (c.errorCode == 0) {
            ASSERT_NE(r.ad, nullptr);
            EXPECT_FALSE(r.hadError);
            EXPECT_TRUE(r.ad->CanShowAd());
            EXPECT_EQ(r.ad->unitId(), "unit-a");
            // Searching backwards from position 0 can match only at the start, so this tests the
            // prefix and leaves the id after it open.
            EXPECT_EQ(r.ad->GetResponseInfo().rfind("HeadlessNetwork response id=", 0), 0u);
        } else {
            EXPECT_EQ(r.ad, nullptr);
            ASSERT_TRUE(r.hadError);
            EXPECT_EQ(r.error.code, c.errorCode);
            EXPECT_NE(r.error.ToString().find(r.error.message), std::string::npos);
        }
        // Another second of frames shows that the result is delivered once and not repeated.
        Advance(1.0f);
        EXPECT_EQ(r.calls, 1);
    }
    // Carrier data counts as reachable, so this load fails for lack of fill and not with a network
    // error. With zero latency a single frame is enough to deliver it.
    Network::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    ads.SetFill(AdKind::Interstitial, false, 0);
    LoadResult r;
    AdService::LoadInterstitial("unit-a", Capture(r));
    engine.Frame(kFrame);
    EXPECT_EQ(r.error.message, "No fill");
}

TEST_F(ServicesTest, AdResultsArriveOnlyInALaterFrame) {
    LoadResult first, second;
    AdService::LoadInterstitial("unit-a", [&](InterstitialAd* ad, const AdError* e) {
        Capture(first)(ad, e);
        // A load requested from a delivered callback waits for the next frame.
        AdService::LoadInterstitial("unit-a", Capture(second));
    });
    EXPECT_EQ(first.calls, 0);
    engine.Frame(kFrame);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    engine.Frame(kFrame);
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.frame, first.frame + 1);
    EXPECT_NE(first.ad, second.ad);
    EXPECT_NE(first.ad->GetResponseInfo(), second.ad->GetResponseInfo());

    // A faulty callback is logged and ends only itself.
    LoadResult third;
    // The throwing callback is queued ahead of the one for third, and both fall due in the same
    // frame. Third being called proves that delivery goes on past the exception.
    AdService::LoadInterstitial("unit-a", [](InterstitialAd*, const AdError*) {
        throw std::runtime_error("handler fault");
    });
    AdService::LoadInterstitial("unit-a", Capture(third));
    engine.Frame(kFrame);
    EXPECT_EQ(third.calls, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "handler fault (in ad load callback)"));

    int started = 0;
    // Initialisation is deferred like a load: both the callback and the initialized flag wait for
    // the next frame.
    AdService::Initialize([&] { ++started; });
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(ads.initialized());
    engine.Frame(kFrame);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(ads.initialized());
}

// Starts each test with a loaded rewarded advertisement whose paid and closed handlers write to
// trace; the reward handler is handed over at each Show. Trace therefore records the order in
// which events are delivered, not just that they came.
class RewardedShowTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        ads.SetPaidValue(AdValue{25000, "EUR"});
        ads.SetReward(Reward{"coins", 2});
        AdService::LoadRewarded("unit-r", [&](RewardedAd* a, const AdError*) { ad = a; });
        // No latency has been set here, so one frame delivers the load. The assertion after it
        // guards the handlers, which need a real advertisement to attach to.
        engine.Frame(kFrame);
        ASSERT_NE(ad, nullptr);
        ad->OnAdPaid.Add([&](AdValue v) {
            trace.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
        });
        ad->OnAdFullScreenContentClosed.Add([&] { trace.push_back("closed"); });
    }
    // The cast makes an amount of 2 print as 2, without decimals. When a show is refused, the
    // reward callback is never called.
    void Show() {
        ad->Show([&](Reward r) {
            trace.push_back("reward " + r.type + " " + std::to_string(int(r.amount)));
        });
    }
    RewardedAd* ad = nullptr;
    std::vector<std::string> trace;
};

TEST_F(RewardedShowTest, WatchedToEndPaysRewardThenCloses) {
    EXPECT_EQ(ads.AdOnShow(), nullptr);
    Show();
    EXPECT_EQ(journal().back(), "ad show rewarded");
    EXPECT_EQ(ads.AdOnShow(), ad);
    EXPECT_FALSE(ad->CanShowAd());
    // Showing takes effect at once, as AdOnShow and CanShowAd reveal, but its events are queued
    // until a frame runs. WatchToEnd behaves the same way: the show is over immediately while
    // trace stays empty.
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(ads.WatchToEnd());
    EXPECT_EQ(ads.AdOnShow(), nullptr);
    EXPECT_TRUE(trace.empty());
    engine.Frame(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"paid 25000 EUR", "reward coins 2", "closed"}));
    // With nothing on show there is nothing to end, and the call reports that by returning false.
    EXPECT_FALSE(ads.WatchToEnd());

    // Shown once: a second show is refused.
    Show();
    EXPECT_EQ(ads.AdOnShow(), nullptr);
    EXPECT_EQ(log.entries.back().level, LogLevel::Warning);
}

TEST_F(RewardedShowTest, ClosedEarlyPaysNoReward) {
    Show();
    engine.Frame(kFrame);
    // The paid event comes from the showing itself, so it arrives before the user has watched or
    // closed anything. Closing early then adds only the closed event.
    EXPECT_EQ(trace, (std::vector<std::string>{"paid 25000 EUR"}));
    EXPECT_TRUE(ads.CloseEarly());
    engine.Frame(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"paid 25000 EUR", "closed"}));
}

TEST_F(RewardedShowTest, OneAdOnShowAtATime) {
    InterstitialAd* other = nullptr;
    AdService::LoadInterstitial("unit-a", [&](InterstitialAd* a, const AdError*) { other = a; });
    engine.Frame(kFrame);
    ASSERT_NE(other, nullptr);
    other->Show();
    // Refused because the interstitial already holds the screen. The refusal does not use up the
    // rewarded advertisement, so it can be shown later in this test.
    Show();
    EXPECT_EQ(ads.AdOnShow(), other);
    EXPECT_TRUE(ad->CanShowAd());  // the refused one is still fresh
    EXPECT_TRUE(ads.WatchToEnd());
    engine.Frame(kFrame);
    EXPECT_TRUE(trace.empty());  // nothing of the rewarded advertisement
    Show();
    EXPECT_EQ(ads.AdOnShow(), ad);
}

TEST_F(RewardedShowTest, DestroyEndsTheAdAndDropsItsPendingEvents) {
    // Taken before the destroy so that the test can see the reference turn false, although the raw
    // pointer ad still holds the same address.
    Ref<RewardedAd> ref(ad);
    Show();
    // Leaves the paid, reward and closed events queued but undelivered, which gives Destroy
    // something to drop.
    ASSERT_TRUE(ads.WatchToEnd());
    ad->Destroy();
    EXPECT_EQ(journal().back(), "ad destroy rewarded");
    EXPECT_FALSE(ref);
    EXPECT_FALSE(ad->CanShowAd());
    EXPECT_EQ(ads.liveAdCount(), 0u);
    ad->Destroy();  // a second destroy changes nothing
    EXPECT_EQ(journal().back(), "ad destroy rewarded");
    // Counting is needed because back() would also match if the second destroy had written the
    // same line again.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "ad destroy rewarded"), 1);
    engine.Frame(kFrame);
    EXPECT_TRUE(trace.empty());

    // Destroying the advertisement on show ends the show; a handler may destroy the
    // advertisement whose event it runs in.
    InterstitialAd* inter = nullptr;
    AdService::LoadInterstitial("unit-a", [&](InterstitialAd* a, const AdError*) { inter = a; });
    engine.Frame(kFrame);
    // Destroys the advertisement while its own paid event is being delivered, so delivery has to
    // cope with its source ending midway. The handler reads inter by reference, and the load
    // callback has already filled it in.
    inter->OnAdPaid.Add([&](AdValue) { inter->Destroy(); });
    inter->Show();
    engine.Frame(kFrame);
    EXPECT_EQ(ads.AdOnShow(), nullptr);
    EXPECT_EQ(journal().back(), "ad destroy interstitial");
    engine.Frame(kFrame);
    EXPECT_EQ(ads.liveAdCount(), 0u);
}

// ---- settings ------------------------------------------------------------------------

TEST(Settings, ReadsTextsAndRejectsMissingKeys) {
    TempDir assets;
    // Written before the engine is built, so the file is in place whenever the settings are read.
    // The number 0.5 is there to show that Get hands back numbers as text.
    assets.Write("settings.json", R"({"rewardedAdUnitId": "r/1", "volume": 0.5})");
    Engine engine(EngineConfig{assets.path, 0});
    EXPECT_EQ(Settings::Get("rewardedAdUnitId"), "r/1");
    EXPECT_EQ(Settings::Get("volume"), "0.5");
    try {
        Settings::Get("interstitialAdUnitId");
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        // The message must name the missing key, so that a failed lookup can be traced to its
        // setting. An exception of another type would escape this handler and fail the test.
        EXPECT_NE(std::string(e.what()).find("interstitialAdUnitId"), std::string::npos);
    }
}

TEST(Settings, GameSettingsHoldTheUnitIdentifiersAndPolicyAddress) {
    // Reads the game's own asset folder and checks only that the values are present and that the
    // address can be opened, so the identifiers may change without touching this test.
    Engine engine(EngineConfig{SK_ASSETS_DIR_FOR_TESTS, 0});
    EXPECT_FALSE(Settings::Get("interstitialAdUnitId").empty());
    EXPECT_FALSE(Settings::Get("rewardedAdUnitId").empty());
    EXPECT_TRUE(Browser::IsOpenable(Settings::Get("privacyPolicyUrl")));
}

// ---- analytics -----------------------------------------------------------------------

TEST_F(ServicesTest, AnalyticsEventsReachJournalMemoryAndFile) {
    // Sent before a data directory is set, so it reaches the journal and memory but not the file.
    // That is why there are seven events but six lines, and why lines[0] matches events[1].
    Analytics::DesignEvent("before the data directory");
    TempDir data;
    // The nested folder does not exist yet; the module has to create it before it can write.
    AnalyticsModule::SetDataDir(data.path / "nested");
    Analytics::Initialize();
    Analytics::DesignEvent("machineUpgradeBurger");
    Analytics::DesignEvent("score", 12.0f);
    // 0.1f widened to double is about 0.100000001, so this value shows whether numbers are written
    // in their short form.
    Analytics::DesignEvent("ratio", 0.1f);
    Analytics::ProgressionEvent(ProgressionStatus::Complete, "Level 2");
    Analytics::AdEvent(AdAction::Show, AdType::RewardedVideo, "AD_Mob", "rewarded");
    Analytics::AdEvent(AdAction::FailedShow, AdType::OfferWall, "n", "p");

    std::vector<std::string> expected{
        "analytics design before the data directory",
        "analytics design machineUpgradeBurger",
        "analytics design score 12",
        "analytics design ratio 0.1",
        "analytics progression complete Level 2",
        "analytics ad show rewardedvideo AD_Mob rewarded",
        "analytics ad failedshow offerwall n p",
    };
    // Compares only the last seven lines, so anything journalled before them does not matter.
    EXPECT_EQ(std::vector<std::string>(journal().end() - 7, journal().end()), expected);
    auto& events = AnalyticsModule::Current().events();
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[2].value, 12.0f);
    EXPECT_FALSE(events[1].value.has_value());

    auto lines = ReadLines(data.path / "nested" / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 6u);
    Value design = Value::Parse(lines[0]);
    EXPECT_EQ(design.Find("category")->AsString(), "design");
    EXPECT_EQ(design.Find("name")->AsString(), "machineUpgradeBurger");
    // An event without a value leaves the key out of its line altogether. Find returns null for an
    // absent key, so the other lookups rely on theirs being present.
    EXPECT_EQ(design.Find("value"), nullptr);
    EXPECT_EQ(Value::Parse(lines[1]).Find("value")->AsDouble(), 12.0);
    // Searches the raw text because parsing would hide extra digits. The closing brace in the
    // pattern proves that none follow 0.1.
    EXPECT_NE(lines[2].find("\"value\":0.1}"), std::string::npos) << lines[2];
    Value progression = Value::Parse(lines[3]);
    EXPECT_EQ(progression.Find("status")->AsString(), "complete");
    EXPECT_EQ(progression.Find("name")->AsString(), "Level 2");
    Value ad = Value::Parse(lines[4]);
    EXPECT_EQ(ad.Find("category")->AsString(), "ad");
    EXPECT_EQ(ad.Find("action")->AsString(), "show");
    EXPECT_EQ(ad.Find("type")->AsString(), "rewardedvideo");
    EXPECT_EQ(ad.Find("network")->AsString(), "AD_Mob");
    EXPECT_EQ(ad.Find("placement")->AsString(), "rewarded");
}

TEST_F(ServicesTest, AnalyticsWriteFailureWarnsOnceAndKeepsEvents) {
    TempDir data;
    data.Write("blocked", "a file where the folder should be");
    // The data directory names an ordinary file, so nothing can be written beneath it. Both events
    // fail to reach disk, yet there is a single warning and both remain in memory.
    AnalyticsModule::SetDataDir(data.path / "blocked");
    Analytics::DesignEvent("a");
    Analytics::DesignEvent("b");
    EXPECT_EQ(AnalyticsModule::Current().events().size(), 2u);
    EXPECT_EQ(std::count_if(log.entries.begin(), log.entries.end(),
                            [](const LogEntry& e) { return e.level == LogLevel::Warning; }),
              1);
}

// ---- haptics -------------------------------------------------------------------------

TEST_F(ServicesTest, HapticsJournalAndReachTheBackend) {
    // The backend is handed over through a unique_ptr, so the recorder writes to a list owned by
    // the test, which stays readable afterwards.
    struct Recorder : HapticsBackend {
        explicit Recorder(std::vector<HapticFeedback>& out) : played(out) {}
        void Play(HapticFeedback f) override { played.push_back(f); }
        std::vector<HapticFeedback>& played;
    };
    std::vector<HapticFeedback> played;
    // Played before a backend is set, so it appears in the journal but not in played: three
    // journal lines against two recorded effects.
    Haptics::Selection();
    Haptics::SetBackend(std::make_unique<Recorder>(played));
    Haptics::MediumImpact();
    Haptics::HeavyImpact();
    EXPECT_EQ(std::vector<std::string>(journal().end() - 3, journal().end()),
              (std::vector<std::string>{"haptic selection", "haptic medium", "haptic heavy"}));
    EXPECT_EQ(played, (std::vector<HapticFeedback>{HapticFeedback::Medium, HapticFeedback::Heavy}));
}

// ---- review --------------------------------------------------------------------------

TEST_F(ServicesTest, ReviewRequestThenLaunchCompleteInLaterFrames) {
    HeadlessReviewStore::Current().SetLatency(0.5f);
    // As with the advertisements, latency runs in real time: half a second takes two frames of
    // 0.25 seconds, although only 0.05 seconds of game time pass.
    engine.time().timeScale = 0.1f;
    std::optional<ReviewErrorCode> requested, launched;
    ReviewFlowInfo* info = nullptr;
    ReviewService::RequestReviewFlow([&](ReviewErrorCode code, ReviewFlowInfo* i) {
        requested = code;
        info = i;
    });
    EXPECT_EQ(journal().back(), "review request");
    Advance(0.25f);
    EXPECT_FALSE(requested);
    Advance(0.25f);
    // An empty optional never equals a code, so this also fails if the callback has not run.
    ASSERT_EQ(requested, ReviewErrorCode::NoError);
    ASSERT_NE(info, nullptr);

    ReviewService::LaunchReviewFlow(info, [&](ReviewErrorCode code) { launched = code; });
    EXPECT_EQ(journal().back(), "review launch");
    EXPECT_FALSE(launched);
    Advance(0.5f);
    EXPECT_EQ(launched, ReviewErrorCode::NoError);

    // A flow runs once.
    launched.reset();
    ReviewService::LaunchReviewFlow(info, [&](ReviewErrorCode code) { launched = code; });
    Advance(0.5f);
    EXPECT_EQ(launched, ReviewErrorCode::InvalidFlowInfo);
}

TEST_F(ServicesTest, ReviewSteeredFailureAffectsOnlyTheNextOperation) {
    auto& store = HeadlessReviewStore::Current();
    std::vector<std::pair<ReviewErrorCode, ReviewFlowInfo*>> requests;
    // Results are appended as they arrive, so the indexes below also check that requests complete
    // in the order they were made.
    auto request = [&] {
        ReviewService::RequestReviewFlow(
            [&](ReviewErrorCode c, ReviewFlowInfo* i) { requests.emplace_back(c, i); });
    };
    // The steered failure is used up by the first request, so the second, made before any frame
    // runs, still succeeds and supplies the flow launched below.
    store.SetNextResult(false);
    request();
    request();
    engine.Frame(kFrame);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].first, ReviewErrorCode::NoError);
    EXPECT_EQ(requests[0].second, nullptr);
    EXPECT_EQ(requests[1].first, ReviewErrorCode::NoError);

    std::vector<ReviewErrorCode> launches;
    auto onLaunch = [&](ReviewErrorCode c) { launches.push_back(c); };
    // The first launch has a valid flow and fails only because of the steering. The second fails
    // on its own account, since it has no flow, and so gets a different code.
    store.SetNextResult(false);
    ReviewService::LaunchReviewFlow(requests[1].second, onLaunch);
    ReviewService::LaunchReviewFlow(nullptr, onLaunch);
    engine.Frame(kFrame);
    EXPECT_EQ(launches, (std::vector<ReviewErrorCode>{ReviewErrorCode::LaunchFlowFailed,
                                                      ReviewErrorCode::InvalidFlowInfo}));
}

// ---- network reachability ------------------------------------------------------------

TEST_F(ServicesTest, ReachabilityIsSettableAndDefaultsToLocalNetwork) {
    // A new engine starts out as reachable over the local network, which is what tests that never
    // set reachability rely on.
    EXPECT_EQ(Network::reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Network::SetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Network::reachability(), NetworkReachability::NotReachable);
    Network::SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Network::reachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
}

TEST(NetworkReadings, InterfacesOtherThanLoopbackThatAreUpCount) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> interfaces;  // name, operstate
        NetworkReachability expected;
    };
    const auto none = NetworkReachability::NotReachable;
    const auto lan = NetworkReachability::ReachableViaLocalAreaNetwork;
    // An interface counts only when its state is up; down, unknown and dormant do not, and lo is
    // ignored even when up. One match is enough, as with wlan0 beside a dead eth0, and its
    // trailing newline is tolerated.
    std::vector<Case> cases{
        {{}, none},
        {{{"lo", "up"}}, none},
        {{{"lo", "unknown"}, {"eth0", "down"}}, none},
        {{{"lo", "up"}, {"eth0", "down"}, {"wlan0", "up\n"}}, lan},
        {{{"enp3s0", "up"}}, lan},
        {{{"eth0", "dormant"}}, none},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // A new folder for each case keeps the interfaces of earlier rows out of later ones.
        TempDir dir;
        for (auto& [name, state] : cases[i].interfaces) dir.Write(name + "/operstate", state);
        EXPECT_EQ(ReadSystemReachability(dir.path), cases[i].expected);
    }
    // A folder that does not exist reads as not reachable instead of raising an error.
    EXPECT_EQ(ReadSystemReachability(TempDir().path / "absent"), none);
}

// ---- browser -------------------------------------------------------------------------

TEST_F(ServicesTest, BrowserOpensOnlyHttpAndHttpsAddresses) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // The scheme is matched without regard to case and must be followed by two slashes and a host.
    // Spaces and control characters are refused wherever they stand, while $(x) is accepted as
    // ordinary text.
    for (const Case& c : std::vector<Case>{
             {"http://example.com", true},
             {"HTTPS://Example.com/a?b=1&c=$(x)", true},
             {"hTtP://example.com/", true},
             {"javascript:alert(1)", false},
             {"file:///etc/passwd", false},
             {"ftp://example.com", false},
             {"http://a b", false},
             {"", false},
             {"http://", false},
             {"http:/example.com", false},
             {" http://example.com", false},
             {"https://example.com/\n", false},
             {"https://example.com/\x7f", false},
         }) {
        SCOPED_TRACE(c.url);
        size_t before = journal().size();
        // Cleared for each address, so the single entry expected after a refusal belongs to this
        // address alone.
        log.entries.clear();
        EXPECT_EQ(Browser::OpenURL(c.url), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(journal().back(), "browser " + c.url);
            EXPECT_TRUE(log.entries.empty());
        } else {
            EXPECT_EQ(journal().size(), before);
            ASSERT_EQ(log.entries.size(), 1u);
            EXPECT_EQ(log.entries[0].level, LogLevel::Warning);
            // A line break in a refused address must not reach the log as it is, or one entry
            // would spread over two lines.
            EXPECT_EQ(log.entries[0].text.find('\n'), std::string::npos);
            EXPECT_NE(log.entries[0].text.find(": only http and https addresses are opened"),
                      std::string::npos);
        }
    }
    log.entries.clear();
    Browser::OpenURL("ftp://x");
    EXPECT_EQ(log.entries.at(0).text,
              "Refused to open ftp://x: only http and https addresses are opened");
}

TEST_F(ServicesTest, DesktopBrowserGetsTheAddressAsOneArgumentWithoutAShell) {
    TempDir dir;
    // The script writes its argument count and first argument to a temporary name and then renames
    // the file. The wait below checks only that the file exists, so it must never appear half
    // written.
    dir.Write(
        "launcher",
        "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.out.tmp\"\nmv \"$0.out.tmp\" \"$0.out\"\n");
    std::filesystem::permissions(dir.path / "launcher", std::filesystem::perms::owner_all);
    Browser::SetLaunchSystemBrowser(true);
    Browser::SetLauncherProgram((dir.path / "launcher").string());
    // A shell would expand or split this; the launcher must see it verbatim.
    const std::string url = "https://example.com/?q=$(id)&x=`id`;y|z'\"";
    EXPECT_TRUE(Browser::OpenURL(url));
    EXPECT_TRUE(log.entries.empty());
    // The launcher runs detached; wait for its output without asserting on how long.
    auto out = dir.path / "launcher.out";
    // Polls every 10 milliseconds, up to 1000 times, so it gives up after about ten seconds. A
    // launcher that never ran then shows as an empty list in the comparison below.
    for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The leading 1 is the argument count: the address arrived whole, and the launcher received
    // nothing else.
    EXPECT_EQ(ReadLines(out), (std::vector<std::string>{"1|" + url}));

    Browser::SetLauncherProgram("sk-no-such-launcher");
    // The result tells whether the address was accepted, not whether a browser started, so it is
    // true even here; the failed start appears only in the log.
    EXPECT_TRUE(Browser::OpenURL("https://example.com"));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].text.rfind("Could not start sk-no-such-launcher", 0), 0u);
}

}  // namespace

}  // namespace sk
