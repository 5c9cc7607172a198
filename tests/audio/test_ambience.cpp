// The random look: which looks can be drawn, and that every enable draws afresh with
// all other looks hidden.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "audio/CarsBg.h"
#include "audio/RandomVisualSelector.h"
#include "audio/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Engine.h"
#include "support/GameTestSupport.h"

namespace sk {

namespace {

// A hidden object with `count` looks, all shown as authored.
RandomVisualSelector& MakeSelector(int count) {
    // The object is switched off before the component is added, so the first draw waits for the
    // test's own SetActive(true) and none happens while the list is still being filled.
    GameObject& go = GameObject::Create("Character");
    go.SetActive(false);
    auto& selector = go.AddComponent<RandomVisualSelector>();
    for (int i = 0; i < count; ++i) {
        GameObject& look = GameObject::Create("Look" + std::to_string(i));
        look.transform().SetParent(&go.transform());
        // The position in this list is the index that Shown reports, so Look0 is index 0.
        selector.randomCharacterList.emplace_back(&look);
    }
    return selector;
}

// The indices of the shown looks.
std::vector<int> Shown(const RandomVisualSelector& selector) {
    std::vector<int> shown;
    for (size_t i = 0; i < selector.randomCharacterList.size(); ++i)
        if (selector.randomCharacterList[i]->activeSelf()) shown.push_back(int(i));
    return shown;
}

}  // namespace

TEST(RandomVisualSelectorTest, EveryEnableShowsOneLookButNeverTheLast) {
    struct Case {
        int count;
        std::set<int> drawable;
    };
    // Each expected set leaves out the last index, so four looks give 0, 1 and 2. A single look is
    // the exception: it has nothing to fall back on and is drawn itself.
    for (const Case& c : {Case{1, {0}}, Case{2, {0}}, Case{3, {0, 1}}, Case{4, {0, 1, 2}}}) {
        SCOPED_TRACE(c.count);
        Engine engine;
        RandomVisualSelector& selector = MakeSelector(c.count);
        std::set<int> seen;
        // 200 rounds make a missed look practically impossible: with two drawable looks drawn
        // evenly, the chance that one stays unseen is about 2 in 2^200.
        for (int round = 0; round < 200; ++round) {
            selector.gameObject().SetActive(true);
            std::vector<int> shown = Shown(selector);
            // This has to be an ASSERT, because the next line reads shown[0], which would be out
            // of bounds for an empty result.
            ASSERT_EQ(shown.size(), 1u);
            seen.insert(shown[0]);
            // Hiding the object makes the next SetActive(true) a new enable, and with it a new
            // draw.
            selector.gameObject().SetActive(false);
        }
        EXPECT_EQ(seen, c.drawable);
    }
}

TEST(RandomVisualSelectorTest, StaysPutWhileShownAndEmptyListDoesNothing) {
    Engine engine;
    RandomVisualSelector& selector = MakeSelector(3);
    selector.gameObject().SetActive(true);
    std::vector<int> first = Shown(selector);
    // Half a second of frames without a new enable must leave the first draw in place.
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    EXPECT_EQ(Shown(selector), first);

    RandomVisualSelector& none = MakeSelector(0);
    EXPECT_NO_THROW(none.gameObject().SetActive(true));
}

TEST(CarsBgTest, NoCarsMeansNoTraffic) {
    Engine engine;
    GameObject& go = GameObject::Create("Cars");
    auto& cars = go.AddComponent<CarsBg>();
    // Without cars neither the positions nor the sound service are needed.
    EXPECT_NO_THROW(engine.Frame(1.0f / 60));
    EXPECT_NO_THROW(cars.MakeCarReadyForDeparture());
}

TEST(CarsBgTest, SlowGameTimeStretchesDriveAndPauseTenfold) {
    Engine engine;
    std::vector<std::unique_ptr<Asset>> assets;
    GameObject& soundObject = GameObject::Create("Sound");
    auto& sound = soundObject.AddComponent<SoundManager>();
    sound.audioSource = &test::Child<AudioSource>(soundObject, "Effects");
    sound.bgAudioSource = &test::Child<AudioSource>(soundObject, "Music");
    sound.bgAudioSource->isMusic = true;
    sound.carHornSounds = {&test::Clip(assets, "horn1")};
    sound.carEngineSounds = {&test::Clip(assets, "engine1")};

    GameObject& go = test::Dormant("Cars");
    auto& cars = go.AddComponent<CarsBg>();
    GameObject& car = GameObject::Create("Car");
    // The car starts hidden, so finding it shown later proves that the drive switched it on.
    car.SetActive(false);
    cars.carsGameObject = {&car};
    GameObject& start = GameObject::Create("Start");
    start.transform().SetPosition({-10, 0, 0});
    GameObject& end = GameObject::Create("End");
    end.transform().SetPosition({10, 0, 0});
    cars.startingPosition = &start.transform();
    cars.endingPoistion = &end.transform();

    // At scale 0.1 a real frame of 0.1 s advances game time by 0.01 s. The drive of 10 game
    // seconds therefore takes 100 real seconds, or 1000 frames.
    Time::SetTimeScale(0.1f);
    go.SetActive(true);
    auto runReal = [&](float seconds) {
        for (int i = 0; i < int(seconds * 10); ++i) engine.Frame(0.1f);
    };
    runReal(0.2f);
    EXPECT_TRUE(car.activeSelf());
    runReal(49.8f);  // halfway in real time is halfway along the road
    // 50 real seconds have passed by now. The road is 20 units long and takes 1000 frames, so a
    // frame moves the car 0.02 units and the tolerance of 0.2 allows ten frames of drift.
    EXPECT_NEAR(car.transform().position().x, 0.0f, 0.2f);
    runReal(49.5f);
    EXPECT_TRUE(car.activeSelf());
    runReal(1.0f);
    // The checks at 99.5 and 100.5 real seconds bracket the end of the drive. The car is then
    // hidden and already back at the start.
    EXPECT_FALSE(car.activeSelf());
    EXPECT_EQ(car.transform().position().x, -10.0f);
    // This reaches 198.5 real seconds, still within the pause; two more seconds pass its end at
    // about 200.
    runReal(98.0f);
    EXPECT_FALSE(car.activeSelf());
    runReal(2.0f);
    EXPECT_TRUE(car.activeSelf());
    // The scale is set through a static call, so it is put back to 1. The checks above are
    // EXPECTs, which carry on after a failure, so a failed one does not skip this line.
    Time::SetTimeScale(1.0f);
}

}  // namespace sk
