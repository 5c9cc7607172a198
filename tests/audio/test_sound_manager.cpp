// The sound service: which effects follow the sound switch, the haptic switch, the
// delayed voices and car sounds and where their routines live.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/RandomSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Journal.h"
#include "platform/scene/Random.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

using test::kStep;

// Gives each test a sound service with its own effects and music sources. Sounds, haptics and
// music all leave lines in the engine's journal, and the tests compare those lines instead of
// listening to anything.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& go = GameObject::Create("Sound");
        sound = &go.AddComponent<SoundManager>();
        sound->audioSource = &test::Child<AudioSource>(go, "Effects");
        sound->bgAudioSource = &test::Child<AudioSource>(go, "Music");
        sound->bgAudioSource->isMusic = true;
        sound->bgAudioSource->clip = &test::Clip(assets, "music");
        sound->bgAudioSource->loop = true;
        sound->buttonPressSound = &test::Clip(assets, "button");
        sound->powerButtonPressSound = &test::Clip(assets, "power");
        sound->coinsSound = &test::Clip(assets, "coins");
        sound->orderTakenAudio = &test::Clip(assets, "order");
        sound->crateOpenAudio = &test::Clip(assets, "crate");
        sound->thankYouSound = &test::Clip(assets, "thanks");
        sound->standUNlokcSound = &test::Clip(assets, "unlock");
        // With one clip in each list the random pick has a single outcome, so a test can name the
        // exact journal line it expects.
        sound->customerSound = {&test::Clip(assets, "customer")};
        sound->cashierSounds = {&test::Clip(assets, "cashier")};
        sound->carHornSounds = {&test::Clip(assets, "horn")};
        sound->carEngineSounds = {&test::Clip(assets, "engine")};
        // Drops whatever the setup wrote, so that a test sees the lines of its own calls.
        journal().Clear();
    }
    Journal& journal() { return engine.Module<Journal>(); }
    const std::vector<std::string>& lines() { return journal().lines(); }
    // Matches whole lines: "sound customer" does not count "sound customer0".
    size_t Count(const std::string& line) {
        return size_t(std::count(lines().begin(), lines().end(), line));
    }
    // Steps the engine until the time has passed. The small slack absorbs the rounding error of
    // adding kStep repeatedly, which could otherwise cost one frame too many.
    void RunFor(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kStep) engine.Frame(kStep);
    }

    // Members are built in this order, so the engine exists before SetUp creates the first object,
    // and it is destroyed after the assets.
    Engine engine;
    std::vector<std::unique_ptr<Asset>> assets;
    SoundManager* sound = nullptr;
};

}  // namespace

TEST_F(SoundManagerTest, SoundSwitchSilencesFiveEffectsOnly) {
    EXPECT_EQ(SoundManager::Instance.get(), sound);
    // The same calls run with the switch off and on, so both passes differ in the expected list
    // alone.
    for (bool off : {false, true}) {
        SCOPED_TRACE(off ? "sound off" : "sound on");
        journal().Clear();
        sound->stopSound = off;
        sound->OnButtonDownSound();
        sound->OnPowerDownButton();
        sound->OnCoinGained();
        sound->OnOrderTaken();
        sound->OnCrateOpenSound();
        sound->PlayStandUnlockSound();
        std::vector<std::string> expected;
        if (!off)
            expected = {"sound button", "sound power", "sound coins", "sound order", "sound crate"};
        // The unlock sound is expected in both passes because it does not follow the switch.
        expected.push_back("sound unlock");
        EXPECT_EQ(lines(), expected);

        // The voices and car sounds do not ask the switch either.
        journal().Clear();
        // A thank-you is left to chance, so it is asked for 60 times and must be heard at least
        // once. No frame runs before the count, which shows that it plays without a wait.
        for (int i = 0; i < 60; ++i) sound->PlayThankYouSound();
        EXPECT_GT(Count("sound thanks"), 0u);
        sound->PlayCarHornSounds();
        sound->PlayCarEngineSound();
        // Long enough for the horn, which has the longer wait of the two car sounds, to play in
        // this pass and not leak into the next one.
        RunFor(2.6f);
        EXPECT_EQ(Count("sound horn"), 1u);
        EXPECT_EQ(Count("sound engine"), 1u);
    }
}

TEST_F(SoundManagerTest, VibrationSwitchSilencesEveryHaptic) {
    sound->PlaySelectionVibration();
    sound->PlayMediumVibration();
    sound->PlayStrongvibration();
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"haptic selection", "haptic medium", "haptic heavy"}));
    journal().Clear();
    sound->stopVibration = true;
    // Sound is switched off as well, so the single line left at the end shows that the unlock
    // sound asks neither switch.
    sound->stopSound = true;
    sound->PlaySelectionVibration();
    sound->PlayMediumVibration();
    sound->PlayStrongvibration();
    sound->PlayStandUnlockSound();
    EXPECT_EQ(lines(), (std::vector<std::string>{"sound unlock"}));
}

TEST_F(SoundManagerTest, DelayedSoundsWaitTheirTimeOnTheService) {
    sound->PlayCarHornSounds();
    sound->PlayCarEngineSound();
    EXPECT_TRUE(lines().empty());
    // The engine sound needs one frame to come out, while the horn stays silent. The two checks
    // below place the horn between 2.4 and 2.6 seconds after the call.
    engine.Frame(kStep);
    EXPECT_EQ(lines(), (std::vector<std::string>{"sound engine"}));
    RunFor(2.4f);
    EXPECT_EQ(Count("sound horn"), 0u);
    RunFor(0.2f);
    EXPECT_EQ(Count("sound horn"), 1u);

    // Voices play only after 2 seconds, on roughly their share of calls.
    journal().Clear();
    for (int i = 0; i < 300; ++i) {
        sound->PlayCustomerSound();
        sound->PlayCashierSound();
    }
    RunFor(1.9f);
    EXPECT_TRUE(lines().empty());
    RunFor(0.2f);
    size_t customers = Count("sound customer"), cashiers = Count("sound cashier");
    // A customer voice plays on one call in two and a cashier voice on one in three, so 300 calls
    // give about 150 and 100. The bounds lie more than four standard deviations away on either
    // side, which keeps chance failures very rare.
    EXPECT_GT(customers, 100u);
    EXPECT_LT(customers, 200u);
    EXPECT_GT(cashiers, 60u);
    EXPECT_LT(cashiers, 140u);
}

// A voice draws its chance only once its wait is over, and its clip only on a hit:
// a twin generator with the same seed, fed the same draws in the same order, stays
// in step with the engine's one.
TEST_F(SoundManagerTest, VoicesDrawChanceAfterTheWaitAndClipOnlyOnAHit) {
    sound->customerSound = {&test::Clip(assets, "customer0"), &test::Clip(assets, "customer1"),
                            &test::Clip(assets, "customer2")};
    sound->cashierSounds = {&test::Clip(assets, "cashier0"), &test::Clip(assets, "cashier1"),
                            &test::Clip(assets, "cashier2")};
    struct Voice {
        bool customer;
        // The exclusive upper bound of the chance draw, where a 1 is a hit: 2 gives one call in
        // two, 3 gives one in three.
        int chance;
        const char* clip;
    };
    const Voice voices[] = {{true, 2, "sound customer"}, {false, 3, "sound cashier"}};
    int hits = 0, misses = 0;
    for (const Voice& voice : voices) {
        for (uint64_t seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(std::string(voice.clip) + " seed " + std::to_string(seed));
            // Both generators start from the same seed, and from here each draw by the engine must
            // be matched by one from the twin.
            engine.random().Seed(seed);
            RandomSource twin(seed);
            journal().Clear();
            if (voice.customer)
                sound->PlayCustomerSound();
            else
                sound->PlayCashierSound();
            // Lets the voice's routine start and reach its wait before the foreign draw below.
            engine.Frame(kStep);
            // Someone else draws while the voice waits.
            ASSERT_EQ(Random::Range(0, 1000), twin.Range(0, 1000));
            RunFor(1.9f);
            EXPECT_TRUE(lines().empty());
            RunFor(0.2f);
            std::vector<std::string> expected;
            // The twin repeats the voice's draws in the same order: the chance first, then one of
            // three clips on a hit. With a clip draw of 2, a customer hit expects "sound
            // customer2".
            if (twin.Range(0, voice.chance) == 1) {
                expected.push_back(voice.clip + std::to_string(twin.Range(0, 3)));
                ++hits;
            } else {
                ++misses;
            }
            EXPECT_EQ(lines(), expected);
            // One more draw from each side shows that the voice took no extra number, for example
            // a clip on a miss. The wide range makes an accidental match about one in a million.
            EXPECT_EQ(Random::Range(0, 1'000'000), twin.Range(0, 1'000'000));
        }
    }
    // Guards the test itself: over the 60 runs both outcomes must have come up, or one branch
    // above was never tried.
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, 0);
}

TEST_F(SoundManagerTest, PendingVoicesEndWithTheServiceObject) {
    sound->PlayCashierSound();
    // The cashier voice would stay silent on two calls in three anyway. The horn plays whenever
    // its wait ends, so it is what gives the empty journal its weight.
    sound->PlayCarHornSounds();
    RunFor(1.0f);
    // After one second both waits are still open. The two seconds that follow would carry them
    // past their ends if the routines had survived the switch-off.
    sound->gameObject().SetActive(false);
    RunFor(2.0f);
    EXPECT_TRUE(lines().empty());
}

TEST_F(SoundManagerTest, EmptyListPlaysNothing) {
    sound->carHornSounds.clear();
    sound->PlayCarHornSounds();
    // Runs past the horn's wait of about 2.5 seconds, since an empty list might otherwise cause
    // trouble only when the clip is picked.
    RunFor(3.0f);
    EXPECT_TRUE(lines().empty());
}

TEST_F(SoundManagerTest, MusicStartsAndStops) {
    sound->PlayBgSound();
    EXPECT_TRUE(sound->bgAudioSource->isPlaying());
    sound->StopBgSound();
    EXPECT_FALSE(sound->bgAudioSource->isPlaying());
    // Music leaves lines of its own kind, without a clip name, unlike the effects.
    EXPECT_EQ(lines(), (std::vector<std::string>{"music play", "music stop"}));
}

}  // namespace sk
