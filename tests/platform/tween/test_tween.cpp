// Tweens: exact ends, completion timing, time scale, eases, loops, chains, fault
// isolation, dropped targets, routines awaiting a tween, and TweenAnimation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAnimation.h"

namespace sk {

namespace {

// One frame at 60 per second, so a tween's length in frames is its duration times 60: 0.2 s is 12
// frames. The sums of this rounded float must still end tweens on the exact frame.
constexpr float kStep = 1.0f / 60;

// Has no behaviour of its own: it gives tests a component to start routines on, or to own a tween
// and be destroyed.
class TweenWaiter : public Component {
    SK_TYPE(TweenWaiter)
public:
    template <class V>
    void Reflect(V&) {}
};
SK_REGISTER_COMPONENT(TweenWaiter, 0);

// Writes the frame in which the wait ended; a value still 0 means the routine is waiting. The
// handle is passed by value so that the coroutine keeps its own copy, and `resumedAt` must outlive
// the routine.
Routine ResumeAfter(TweenHandle tween, int64_t* resumedAt) {
    co_await WaitForCompletion(tween);
    *resumedAt = Time::frameCount();
}

// Distance of an angle in degrees from 0, either way round.
float FromZero(float degrees) {
    // fmod brings the angle below one turn, and the smaller of the two ways round is returned: 350
    // gives 10, and so does -10.
    float a = std::fmod(std::fabs(degrees), 360.0f);
    return std::min(a, 360.0f - a);
}

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { Log::AddSink(&logs); }
    void TearDown() override {
        Log::RemoveSink(&logs);
        // The default ease is shared by all tweens in the process, so a test that changes it must
        // not pass the change on to the next test.
        Tweens::defaultEase = Ease::OutQuad;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kStep);
    }
    bool LoggedError() const {
        for (auto& e : logs.entries)
            if (e.level == LogLevel::Error) return true;
        return false;
    }

    CapturingLogSink logs;
    // Built with the fixture, before SetUp registers the sink, so messages from its construction
    // are not captured.
    Engine engine;
};

TEST(Ease, EndpointsAndShapes) {
    // Walks the enum by its table of names, which takes the values to run from 0 without gaps; an
    // ease added there is covered without a change here.
    for (size_t i = 0; i < EnumNames<Ease>::names.size(); ++i) {
        Ease e = Ease(i);
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6) << EnumName(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6) << EnumName(e);
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
    // Out-quad is 1 - (1 - t)², so half the time gives 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InOutCubic, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
    // Moves backwards from the start before setting off.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    Ease parsed = Ease::Linear;
    EXPECT_TRUE(ParseEnum("InOutSine", parsed));
    EXPECT_EQ(parsed, Ease::InOutSine);
}

struct EndCase {
    const char* name;
    float duration;
    // Frames until completion. One frame earlier the tween must still be active and `atEnd` false.
    int framesToEnd;
    std::function<TweenHandle(GameObject&)> start;
    std::function<bool(GameObject&)> atEnd;
};

// The end conditions use exact equality: a tween must set its target value itself at the end,
// since interpolation could miss it by a rounding error.
TEST_F(TweenTest, EveryKindEndsExactlyOnTimeAndCompletesOnce) {
    float value = 0.25f;
    const EndCase cases[] = {
        {"move", 0.2f, 12,
         [](GameObject& g) {
             return Tweens::Move(g.transform(), {1.1f, 2.3f, -0.7f}, 0.2f);
         },
         [](GameObject& g) { return g.transform().position() == Vector3(1.1f, 2.3f, -0.7f); }},
        {"move local", 0.2f, 12,
         [](GameObject& g) {
             return Tweens::MoveLocal(g.transform(), {0.1f, 0.3f, 0.7f}, 0.2f);
         },
         [](GameObject& g) { return g.transform().localPosition == Vector3(0.1f, 0.3f, 0.7f); }},
        {"scale", 0.5f, 30,
         [](GameObject& g) {
             return Tweens::Scale(g.transform(), {1.2f, 0.3f, 3}, 0.5f);
         },
         [](GameObject& g) { return g.transform().localScale == Vector3(1.2f, 0.3f, 3); }},
        {"rotate", 1.0f, 60,
         [](GameObject& g) {
             return Tweens::Rotate(g.transform(), {10, 250, 30}, 1.0f);
         },
         [](GameObject& g) { return g.transform().rotation() == Quaternion::Euler(10, 250, 30); }},
        {"float", 0.2f, 12,
         [&](GameObject& g) {
             return Tweens::Float(
                 g, [&] { return value; }, [&](float v) { value = v; }, 0.9f, 0.2f);
         },
         [&](GameObject&) { return value == 0.9f; }},
        {"zero duration", 0, 1,
         [](GameObject& g) {
             return Tweens::Scale(g.transform(), {2, 2, 2}, 0);
         },
         [](GameObject& g) { return g.transform().localScale == Vector3(2, 2, 2); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = engine.CreateObject("Parent", nullptr);
        // The offset parent separates local from world space: "move local" must end at local x
        // 0.1, which is 5.1 in the world.
        parent.transform().localPosition = {5, 0, 0};
        GameObject& go = engine.CreateObject("Mover", &parent.transform());
        go.transform().localPosition = {0.3f, -0.1f, 0};
        go.transform().localRotation = Quaternion::Euler(0, 40, 0);
        if (std::string(c.name) == "move" || std::string(c.name) == "rotate")
            go.transform().SetParent(nullptr);  // exact world values need a root object
        int completions = 0;
        TweenHandle h = c.start(go).OnComplete([&] { ++completions; });
        // For the zero duration case this runs no frame at all, so the checks below show that such
        // a tween does nothing when created and ends in the first step.
        Frames(c.framesToEnd - 1);
        EXPECT_EQ(completions, 0);
        EXPECT_TRUE(h.IsActive());
        EXPECT_FALSE(c.atEnd(go));
        Frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(h.IsActive());
        EXPECT_TRUE(c.atEnd(go));
        // More frames must neither call the completion again nor move the value away from its end.
        Frames(30);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(c.atEnd(go));
    }
    EXPECT_FALSE(LoggedError());
}

TEST_F(TweenTest, ScaledTweensStretchWithTimeScaleUnscaledOnesDoNot) {
    GameObject& go = engine.CreateObject("Mover", nullptr);
    // A frame now adds 1/600 s of game time, so the scaled tween needs 2 × 600 = 1200 frames and
    // the unscaled one 2 × 60 = 120.
    engine.time().timeScale = 0.1f;
    int scaledDoneAt = 0, unscaledDoneAt = 0;
    Tweens::MoveLocal(go.transform(), {1, 0, 0}, 2.0f).OnComplete([&] {
        scaledDoneAt = int(Time::frameCount());
    });
    Tweens::Float(
        go, [] { return 0.0f; }, [](float) {}, 1, 2.0f)
        .SetUnscaled(true)
        .OnComplete([&] { unscaledDoneAt = int(Time::frameCount()); });
    Frames(1200);
    EXPECT_EQ(unscaledDoneAt, 120);  // 2 s of real time
    EXPECT_EQ(scaledDoneAt, 1200);   // 2 s of game time = 20 s of real time
}

TEST_F(TweenTest, RotateTurnsTheShortWay) {
    GameObject& go = engine.CreateObject("Turner", nullptr);
    go.transform().SetEulerAngles({0, 350, 0});
    // Linear, so that half the time is half the angle. From 350 to 10 the short way is 20 degrees
    // through 0: the angle stays within 10 of zero and is 0 at frame 30. The long way would pass
    // 180.
    Tweens::Rotate(go.transform(), {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    for (int i = 1; i <= 60; ++i) {
        Frames(1);
        EXPECT_LE(FromZero(go.transform().eulerAngles().y), 10.01f) << "frame " << i;
        if (i == 30) {
            EXPECT_LT(FromZero(go.transform().eulerAngles().y), 0.01f);
        }
    }
}

TEST_F(TweenTest, DefaultEaseAppliesWhenUnsetAndIsReadAtCreation) {
    struct Case {
        const char* name;
        std::function<void(TweenHandle&)> configure;
        Ease defaultEase;
        float midpoint;
    } cases[] = {
        {"stock default (out-quad)", [](TweenHandle&) {}, Ease::OutQuad, 0.75f},
        {"explicit linear", [](TweenHandle& h) { h.SetEase(Ease::Linear); }, Ease::OutQuad, 0.5f},
        {"default changed to linear", [](TweenHandle&) {}, Ease::Linear, 0.5f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tweens::defaultEase = c.defaultEase;
        GameObject& go = engine.CreateObject("Mover", nullptr);
        TweenHandle h = Tweens::MoveLocal(go.transform(), {1, 0, 0}, 0.5f);
        // Set after creation and before the first frame. If it were read late, the first case
        // would be at 0.5³ = 0.125 half way instead of 0.75.
        Tweens::defaultEase = Ease::InCubic;  // too late for this tween
        c.configure(h);
        // Half of the 30 frames that 0.5 s takes.
        Frames(15);
        EXPECT_NEAR(go.transform().localPosition.x, c.midpoint, 1e-4);
        Frames(15);
    }
}

// A cycle is 30 frames. Three restarting cycles end at frame 90 on the target value; a yoyo counts
// there and back as two cycles, so it ends at frame 60 on its start value.
TEST_F(TweenTest, FiniteLoopsCompleteAfterTheLastCycle) {
    GameObject& go = engine.CreateObject("Looper", nullptr);
    int restartDone = 0, yoyoDone = 0;
    float restart = 0, yoyo = 0;
    Tweens::Float(
        go, [&] { return restart; }, [&](float v) { restart = v; }, 1, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Restart)
        .OnComplete([&] { ++restartDone; });
    Tweens::Float(
        go, [&] { return yoyo; }, [&](float v) { yoyo = v; }, 1, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++yoyoDone; });
    Frames(15);
    EXPECT_NEAR(restart, 0.5f, 1e-4);
    EXPECT_NEAR(yoyo, 0.5f, 1e-4);
    // Frame 45. The restarted tween is on its way up again and the yoyo on its way down, so both
    // are at 0.5.
    Frames(30);  // 0.75 s: second cycle, half way
    EXPECT_NEAR(restart, 0.5f, 1e-4);
    EXPECT_NEAR(yoyo, 0.5f, 1e-4);
    Frames(14);
    EXPECT_EQ(yoyoDone, 0);
    Frames(1);  // 1 s: the yoyo is back at its start
    EXPECT_EQ(yoyoDone, 1);
    EXPECT_EQ(yoyo, 0.0f);
    // Frame 89, one short of three cycles.
    Frames(29);
    EXPECT_EQ(restartDone, 0);
    Frames(1);
    EXPECT_EQ(restartDone, 1);
    EXPECT_EQ(restart, 1.0f);
}

TEST_F(TweenTest, PauseDelayAndKill) {
    GameObject& go = engine.CreateObject("Mover", nullptr);
    int completions = 0;
    TweenHandle paused = Tweens::MoveLocal(go.transform(), {1, 0, 0}, 0.2f).SetEase(Ease::Linear);
    paused.Pause();
    EXPECT_TRUE(paused.IsActive());
    EXPECT_FALSE(paused.IsPlaying());
    // More than twice the tween's length, which must not count while it is paused: after Play it
    // still takes its full 12 frames.
    Frames(30);
    EXPECT_EQ(go.transform().localPosition.x, 0);
    paused.Play();
    Frames(12);
    EXPECT_EQ(go.transform().localPosition.x, 1);

    TweenHandle delayed = Tweens::Scale(go.transform(), {3, 3, 3}, 0.2f).SetDelay(0.5f);
    // The delay is 30 frames and the tween 12, so it ends at frame 42, which is 29 + 13. The scale
    // must not move during the delay.
    Frames(29);
    EXPECT_EQ(go.transform().localScale, Vector3::one());
    Frames(13);
    EXPECT_EQ(go.transform().localScale, Vector3(3, 3, 3));
    EXPECT_FALSE(delayed.IsActive());

    TweenHandle killed =
        Tweens::MoveLocal(go.transform(), {2, 0, 0}, 1).OnComplete([&] { ++completions; });
    TweenHandle completed =
        Tweens::Scale(go.transform(), {4, 4, 4}, 1).OnComplete([&] { ++completions; });
    Frames(3);
    // A plain Kill leaves the value where it is and calls no completion. Kill(true) jumps to the
    // end value and completes, so the count becomes 1.
    killed.Kill();
    completed.Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(go.transform().localScale, Vector3(4, 4, 4));
    EXPECT_FALSE(killed.IsActive());
    EXPECT_FALSE(completed.IsActive());
    float x = go.transform().localPosition.x;
    Frames(60);
    EXPECT_EQ(go.transform().localPosition.x, x);
    EXPECT_EQ(completions, 1);
    killed.Kill(true);  // stale handles do nothing
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenStartedByACompletionAdvancesFromTheNextStep) {
    GameObject& go = engine.CreateObject("Walker", nullptr);
    int secondDoneAt = 0;
    // The first tween ends in frame 12 and its completion creates the second, which takes its
    // first step in frame 13 and ends in frame 24. If it also advanced in the step that created
    // it, it would end in frame 23.
    Tweens::MoveLocal(go.transform(), {1, 0, 0}, 0.2f).OnComplete([&] {
        Tweens::MoveLocal(go.transform(), {1, 2, 0}, 0.2f).OnComplete([&] {
            secondDoneAt = int(Time::frameCount());
        });
    });
    Frames(12);
    EXPECT_EQ(go.transform().localPosition, Vector3(1, 0, 0));
    Frames(12);
    EXPECT_EQ(secondDoneAt, 24);
    EXPECT_EQ(go.transform().localPosition, Vector3(1, 2, 0));
}

// Covers both kinds of target: a tween on a destroyed object, and one owned by a destroyed
// component whose object lives on. Neither may complete, log an error or call its setter again.
TEST_F(TweenTest, DestroyedTargetsAreDroppedSilently) {
    GameObject& go = engine.CreateObject("Doomed", nullptr);
    GameObject& holder = engine.CreateObject("Holder", nullptr);
    auto& owner = holder.AddComponent<TweenWaiter>();
    bool completed = false;
    TweenHandle move =
        Tweens::Move(go.transform(), {1, 0, 0}, 0.5f).OnComplete([&] { completed = true; });
    float fill = 0;
    TweenHandle fillTween = Tweens::Float(
                                owner, [&] { return fill; }, [&](float v) { fill = v; }, 1, 0.5f)
                                .OnComplete([&] { completed = true; });
    Frames(5);
    Destroy(go);
    Destroy(owner);
    // Gives the destruction a frame to take effect; `fill` is noted after it and must then stay
    // the same.
    Frames(1);
    float filled = fill;
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fillTween.IsActive());
    EXPECT_EQ(fill, filled);
    // The tweens are removed from the manager, not just left idle in it.
    EXPECT_EQ(engine.Module<TweenManager>().activeCount(), 0u);
    EXPECT_FALSE(LoggedError());
}

TEST_F(TweenTest, FaultyCallbacksAreLoggedAndOthersStillRun) {
    GameObject& go = engine.CreateObject("Faulty", nullptr);
    bool secondRan = false;
    Tweens::Scale(go.transform(), {2, 2, 2}, 0.2f).OnComplete([] {
        throw std::runtime_error("boom");
    });
    // Ends in the same frame as the tween whose completion throws and was created after it, so it
    // shows that the exception does not stop the rest of the step.
    Tweens::MoveLocal(go.transform(), {1, 0, 0}, 0.2f).OnComplete([&] { secondRan = true; });
    int sets = 0;
    TweenHandle badSetter = Tweens::Float(
        go, [] { return 0.0f; },
        [&](float) {
            ++sets;
            throw std::runtime_error("bad setter");
        },
        1, 1);
    Frames(12);
    EXPECT_TRUE(secondRan);
    // The end value is set although the completion threw.
    EXPECT_EQ(go.transform().localScale, Vector3(2, 2, 2));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "boom"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "tween completion"));
    // A failing setter ends its own tween rather than failing every frame.
    EXPECT_EQ(sets, 1);
    EXPECT_FALSE(badSetter.IsActive());
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "bad setter"));
}

TEST_F(TweenTest, RoutineAwaitingATweenResumesAfterItCompletes) {
    GameObject& go = engine.CreateObject("Waiter", nullptr);
    auto& waiter = go.AddComponent<TweenWaiter>();
    int64_t resumedAt = 0, resumedAfterPause = 0;
    int64_t doneAt = 0;
    TweenHandle h = Tweens::MoveLocal(go.transform(), {1, 0, 0}, 0.2f).OnComplete([&] {
        doneAt = Time::frameCount();
    });
    waiter.StartCoroutine(ResumeAfter(h, &resumedAt));
    // Paused from the start, so it does not complete in the 60 frames and its routine keeps
    // waiting.
    TweenHandle paused = Tweens::Scale(go.transform(), {2, 2, 2}, 0.2f).Pause();
    waiter.StartCoroutine(ResumeAfter(paused, &resumedAfterPause));
    Frames(60);
    EXPECT_EQ(doneAt, 12);
    EXPECT_EQ(resumedAt, 13);  // routines run before tweens in a frame
    EXPECT_EQ(resumedAfterPause, 0);
    // A killed tween ends the wait as well, although it did not complete; otherwise the routine
    // would wait for ever. It resumes in the next frame, the 61st.
    paused.Kill();
    Frames(1);
    EXPECT_EQ(resumedAfterPause, 61);
}

// ---- TweenAnimation -------------------------------------------------------------

class TweenAnimationTest : public TweenTest {
protected:
    // An arrow pulsing to 1.2 and back, 0.5 s each way, linear.
    TweenAnimation& Pulse(GameObject& go) {
        // Auto play is not switched on, so tests start the pulse with Play. With a linear ease the
        // scale is 1.1 at frame 15, 1.2 at 30, 1.1 again at 45 and 1.0 at 60.
        auto& a = go.AddComponent<TweenAnimation>();
        a.kind = TweenKind::Scale;
        a.to = {1.2f, 1.2f, 1.2f};
        a.duration = 0.5f;
        a.useDefaultEase = false;
        a.ease = Ease::Linear;
        a.loops = -1;
        a.loopType = LoopType::Yoyo;
        return a;
    }
    // The pulse scales the three axes alike, so one of them is enough.
    float ScaleOf(GameObject& go) { return go.transform().localScale.x; }
};

TEST_F(TweenAnimationTest, PlayPauseResumeAndYoyo) {
    GameObject& arrow = engine.CreateObject("Arrow", nullptr);
    TweenAnimation& pulse = Pulse(arrow);
    Frames(10);
    EXPECT_FALSE(pulse.isPlaying);
    EXPECT_EQ(ScaleOf(arrow), 1.0f);

    pulse.Play();
    EXPECT_TRUE(pulse.isPlaying);
    Frames(15);
    EXPECT_NEAR(ScaleOf(arrow), 1.1f, 1e-4);
    Frames(15);
    EXPECT_NEAR(ScaleOf(arrow), 1.2f, 1e-4);
    Frames(15);  // on the way back
    EXPECT_NEAR(ScaleOf(arrow), 1.1f, 1e-4);

    pulse.Pause();
    EXPECT_FALSE(pulse.isPlaying);
    // The pause falls on the way back, so the direction must be kept as well as the value: 15 more
    // frames have to lead to 1.0, not to 1.2.
    Frames(40);
    EXPECT_NEAR(ScaleOf(arrow), 1.1f, 1e-4);

    pulse.Play();  // resumes where it was
    Frames(15);
    EXPECT_NEAR(ScaleOf(arrow), 1.0f, 1e-4);
    // Two full turns of 60 frames and 45 more, which is on the way back at 1.1.
    Frames(165);  // loops forever
    EXPECT_TRUE(pulse.isPlaying);
    EXPECT_TRUE(pulse.tween().IsPlaying());
    EXPECT_NEAR(ScaleOf(arrow), 1.1f, 1e-4);
}

TEST_F(TweenAnimationTest, HidingPausesShowingResumesDestroyingEnds) {
    GameObject& arrow = engine.CreateObject("Arrow", nullptr);
    TweenAnimation& pulse = Pulse(arrow);
    pulse.Play();
    Frames(15);
    // Hiding pauses the pulse at once, before another frame runs, and showing resumes it from the
    // same place.
    arrow.SetActive(false);
    EXPECT_FALSE(pulse.isPlaying);
    Frames(20);
    EXPECT_NEAR(ScaleOf(arrow), 1.1f, 1e-4);
    arrow.SetActive(true);
    EXPECT_TRUE(pulse.isPlaying);
    Frames(15);
    EXPECT_NEAR(ScaleOf(arrow), 1.2f, 1e-4);

    // Paused by the game before hiding: stays paused when shown.
    pulse.Pause();
    arrow.SetActive(false);
    arrow.SetActive(true);
    EXPECT_FALSE(pulse.isPlaying);

    // Taken before the component is destroyed, so that the tween can still be asked about
    // afterwards.
    TweenHandle h = pulse.tween();
    // Playing again, so that the destruction meets a running tween.
    pulse.Play();
    Destroy(pulse);
    Frames(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(LoggedError());
}

TEST_F(TweenAnimationTest, AutoPlayReplayAndAuthoredNames) {
    GameObject& go = engine.CreateObject("Pop", nullptr);
    // Inactive while the fields are filled in, so that auto play starts on activation with the
    // finished settings.
    go.SetActive(false);
    auto& a = go.AddComponent<TweenAnimation>();
    a.kind = TweenKind::MoveLocal;
    a.to = {0, 1, 0};
    a.duration = 0.2f;
    a.autoPlay = true;
    go.SetActive(true);
    EXPECT_TRUE(a.isPlaying);
    Frames(12);
    EXPECT_FALSE(a.isPlaying);  // one loop by default, then done
    EXPECT_EQ(go.transform().localPosition, Vector3(0, 1, 0));

    a.Play();  // a replay starts again from the first start
    // Play puts the object back at once. A replay that began from the present position would run
    // from (0, 1, 0) to (0, 1, 0) and show nothing.
    EXPECT_EQ(go.transform().localPosition, Vector3(0, 0, 0));
    Frames(12);
    EXPECT_EQ(go.transform().localPosition, Vector3(0, 1, 0));

    auto fields = a.Fields();
    auto* kind = a.FindField(fields, "kind");
    ASSERT_NE(kind, nullptr);
    // Enum fields are read as their names, and the methods below are found by name too, which is
    // how authored data refers to them.
    EXPECT_EQ(kind->ops->toValue(kind->ptr).AsString(), "MoveLocal");
    EXPECT_TRUE(a.HasMethod("Play"));
    EXPECT_TRUE(a.HasMethod("Pause"));
    EXPECT_EQ(EnumName(LoopType::Yoyo), "Yoyo");
}

}  // namespace

}  // namespace sk
