// Audio sources and particle effects: what they record in the journal, and how long
// they report playing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Journal.h"

namespace sk {

namespace {

constexpr float kStep = 1.0f / 60;

class AudioTest : public ::testing::Test {
protected:
    // The clips differ in how they can be named: coins has a name, click just an asset path, theme
    // neither. The journal is emptied last, so a test can compare all of it with an exact list.
    AudioTest() {
        coins.name = "coins";
        coins.length = 0.5f;
        click.SetAssetPath("audio/ui/click");
        engine.Module<Journal>().Clear();
    }
    const std::vector<std::string>& journal() { return engine.Module<Journal>().lines(); }
    // The cast is unchecked, so it relies on the engine running with the headless backend.
    HeadlessAudioBackend& backend() {
        return static_cast<HeadlessAudioBackend&>(engine.Module<AudioModule>().backend());
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count; 0.4 s is 24 frames even if the float
        // division lands just below 24.
        for (int i = 0; i < int(seconds / kStep + 0.5f); ++i) engine.Frame(kStep);
    }

    Engine engine;
    AudioClip coins, click, theme;
};

}  // namespace

TEST_F(AudioTest, SourcesRecordSoundAndMusicLines) {
    GameObject& go = GameObject::Create("Sound");
    AudioSource& sfx = go.AddComponent<AudioSource>();
    sfx.PlayOneShot(coins, 0.5f);
    sfx.PlayOneShot(click);  // unnamed: the asset path's last segment
    sfx.clip = &coins;
    sfx.Play();
    EXPECT_TRUE(sfx.isPlaying());

    GameObject& musicGo = GameObject::Create("Music");
    AudioSource& music = musicGo.AddComponent<AudioSource>();
    // isMusic changes the journal wording from "sound" and the clip's name to plain "music play"
    // and "music stop".
    music.isMusic = true;
    music.loop = true;
    music.clip = &theme;
    music.Play();
    EXPECT_TRUE(backend().IsStarted(music.instanceId()));
    music.Stop();
    EXPECT_FALSE(music.isPlaying());
    EXPECT_FALSE(backend().IsStarted(music.instanceId()));

    // Without a clip, or switched off, a source plays nothing and records nothing.
    AudioSource& empty = go.AddComponent<AudioSource>();
    empty.Play();
    music.SetEnabled(false);
    music.Play();
    EXPECT_FALSE(music.isPlaying());

    EXPECT_EQ(journal(), (std::vector<std::string>{"sound coins", "sound click", "sound coins",
                                                   "music play", "music stop"}));
    // One-shots are counted apart from Play, so the third "sound" line does not add to this
    // number.
    EXPECT_EQ(backend().oneShotCount(), 2);
}

TEST_F(AudioTest, PlayingEndsAfterTheClipUnlessLoopingOrSilenced) {
    Time::SetTimeScale(0);  // sound runs on real time
    GameObject& go = GameObject::Create("Sound");
    AudioSource& once = go.AddComponent<AudioSource>();
    once.clip = &coins;  // 0.5 s
    once.Play();
    // 24 frames make 0.4 s, short of the clip's 0.5 s; the 12 frames of the next run bring it to
    // 0.6 s.
    Run(0.4f);
    EXPECT_TRUE(once.isPlaying());
    Run(0.2f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_FALSE(backend().IsStarted(once.instanceId()));

    AudioSource& looping = go.AddComponent<AudioSource>();
    looping.clip = &coins;
    looping.loop = true;
    looping.isMusic = true;
    looping.Play();
    // Four times the clip's length, so a source that did not loop would have ended.
    Run(2);
    EXPECT_TRUE(looping.isPlaying());
    looping.Pause();
    EXPECT_FALSE(looping.isPlaying());
    looping.UnPause();
    EXPECT_TRUE(looping.isPlaying());
    // Hiding the object silences it without a "music stop".
    go.SetActive(false);
    EXPECT_FALSE(looping.isPlaying());
    EXPECT_EQ(backend().startedCount(), 0u);
    // Neither the natural end of the first source nor Pause and UnPause leave a line.
    EXPECT_EQ(journal(), (std::vector<std::string>{"sound coins", "music play"}));
}

TEST_F(AudioTest, PlayOnAwakePlaysTheFirstTimeOnly) {
    GameObject& go = GameObject::Create("Music");
    // Hiding the object first holds playback back until the clip and flags are set; otherwise the
    // source could start before playOnAwake is true.
    go.SetActive(false);
    AudioSource& music = go.AddComponent<AudioSource>();
    music.clip = &theme;
    music.loop = true;
    music.isMusic = true;
    music.playOnAwake = true;
    EXPECT_TRUE(journal().empty());
    go.SetActive(true);
    EXPECT_TRUE(music.isPlaying());
    // A second activation must not restart the music, so the journal ends with one line.
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(journal(), (std::vector<std::string>{"music play"}));
}

TEST_F(AudioTest, ParticlePlaysForItsDurationInScaledTime) {
    GameObject& crate = GameObject::Create("Crate");
    // Parented to Crate, because the journal names an effect by its path, and so that hiding the
    // parent can be tested below.
    GameObject& smoke = GameObject::Create("Smoke", &crate.transform());
    ParticleSystem& ps = smoke.AddComponent<ParticleSystem>();
    ps.duration = 1;
    Time::SetTimeScale(0.5f);
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    Run(1.9f);  // 0.95 s of game time
    EXPECT_TRUE(ps.isPlaying());
    // The total is now 2.1 s of real time, which is 1.05 s at half speed and past the duration of
    // 1.
    Run(0.2f);
    EXPECT_FALSE(ps.isPlaying());

    ps.loop = true;
    ps.Play();
    Run(5);
    EXPECT_TRUE(ps.isPlaying());
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());

    // An inactive effect shows nothing, so it records nothing.
    crate.SetActive(false);
    ps.Play();
    EXPECT_FALSE(ps.isPlaying());
    // Two lines for three calls to Play: the ends, the Stop and the Play under a hidden parent add
    // none.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"particle Crate/Smoke", "particle Crate/Smoke"}));
}

}  // namespace sk
