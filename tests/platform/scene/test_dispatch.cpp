// How the engine picks whom to call each frame: Update only on the components whose
// type defines it, in execution order, with enables, disables, destroys and new
// components during Update taking effect as a copy of the list taken when the step
// began would have them; routines resumed in start order whatever they wait for;
// delayed calls in due order; and what an owner's end takes with it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"

namespace sk {

namespace {

// Delays in these tests are multiples of this step, so a wait of 2 * kStep is expected to fall due
// in the second frame.
constexpr float kStep = 1.0f / 60;

// Components and routines have no link to the fixture, so they report through this pointer. It is
// null outside a running test, and Note then drops what it is given.
std::vector<std::string>* trace = nullptr;

void Note(const std::string& what) {
    if (trace) trace->push_back(what);
}

class Ticker : public Component {
    SK_TYPE(Ticker)
public:
    void Start() override { Note(name() + ".Start"); }
    void Update() override {
        Note(name() + ".Update");
        // The note comes before the action, so the trace records the call even when act disables
        // or destroys its own component.
        if (act) act();
    }
    std::function<void()> act;
    template <class V>
    void Reflect(V&) {}
};

// Runs before Ticker.
class EarlyTicker : public Ticker {
    SK_TYPE(EarlyTicker)
};

class Throws : public Component {
    SK_TYPE(Throws)
public:
    void Update() override { throw std::runtime_error("broken update"); }
    template <class V>
    void Reflect(V&) {}
};

// Defines no per-frame step at all.
class Quiet : public Component {
    SK_TYPE(Quiet)
public:
    template <class V>
    void Reflect(V&) {}
};

SK_REGISTER_COMPONENT(Ticker, 0);
// Lower numbers run first: at -10 an EarlyTicker is updated ahead of every Ticker at 0, even one
// created before it.
SK_REGISTER_COMPONENT(EarlyTicker, -10);
SK_REGISTER_COMPONENT(Throws, 0);
SK_REGISTER_COMPONENT(Quiet, 0);

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        trace = &steps;
        Log::AddSink(&logs);
    }
    // Runs before the fixture's members are destroyed, so the log never keeps a sink that is gone,
    // and notes made while the engine shuts down are ignored.
    void TearDown() override {
        Log::RemoveSink(&logs);
        trace = nullptr;
    }
    // Runs one step and returns a copy of what it noted. Clearing first also discards notes made
    // between frames, so each result covers this frame alone.
    std::vector<std::string> Frame() {
        steps.clear();
        engine.Frame(kStep);
        return steps;
    }
    // Gives each component an object of its own, so destroying or deactivating that object leaves
    // the other components alone. The reference dangles once the object is released.
    template <class T = Ticker>
    T& Make(const std::string& name) {
        return GameObject::Create(name).AddComponent<T>();
    }

    std::vector<std::string> steps;
    CapturingLogSink logs;
    // Declared last and so destroyed first, while steps and logs still exist.
    Engine engine;
};

using Trace = std::vector<std::string>;

}  // namespace

TEST_F(DispatchTest, OnlyTypesThatDefineAStepAreCalledForIt) {
    EXPECT_TRUE(Ticker::StaticType().Defines(kDefinesUpdate));
    EXPECT_TRUE(EarlyTicker::StaticType().Defines(kDefinesUpdate));  // inherited from Ticker
    // Component itself has a virtual Update, which Ticker overrides. Inheriting that base version
    // doesn't count as defining the step; inheriting Ticker's does.
    EXPECT_FALSE(Quiet::StaticType().Defines(kDefinesUpdate));
    EXPECT_FALSE(Quiet::StaticType().Defines(kDefinesApplicationQuit));
    EXPECT_FALSE(Transform::StaticType().Defines(kDefinesUpdate));
}

TEST_F(DispatchTest, UpdateRunsInExecutionOrderThenCreationOrderAndAReturnKeepsItsPlace) {
    auto& a = Make("A");
    Make<EarlyTicker>("B");
    auto& c = Make("C");
    Make<Quiet>("D");
    EXPECT_EQ(Frame(),
              (Trace{"B.Start", "A.Start", "C.Start", "B.Update", "A.Update", "C.Update"}));
    a.SetEnabled(false);
    EXPECT_EQ(Frame(), (Trace{"B.Update", "C.Update"}));
    a.SetEnabled(true);
    // Switching the whole object off and on must keep the place just as SetEnabled does. E is
    // created in between, yet it lands after B among the -10 components and C stays last.
    c.gameObject().SetActive(false);
    Make<EarlyTicker>("E");
    c.gameObject().SetActive(true);
    EXPECT_EQ(Frame(), (Trace{"E.Start", "B.Update", "E.Update", "A.Update", "C.Update"}));
}

TEST_F(DispatchTest, ChangesDuringUpdateActAsOnACopyTakenWhenTheStepBegan) {
    auto& first = Make<EarlyTicker>("First");
    auto& off = Make("Off");
    auto& back = Make("Back");
    auto& late = Make("Late");
    auto& gone = Make("Gone");
    auto& host = Make("Host");
    Make("Last");
    // Gets every Start out of the way, so the next trace holds updates only.
    Frame();
    late.SetEnabled(false);
    Ticker* added = nullptr;
    first.act = [&] {
        off.SetEnabled(false);   // not called this frame
        back.SetEnabled(false);  // off and on again before its turn: called
        back.SetEnabled(true);
        late.SetEnabled(true);       // was off when the step began: from the next frame
        Destroy(gone.gameObject());  // destroyed at the end of the frame: still called
        // The new component sits on the same object and so reports the same name. In the last
        // trace the first Host.Update is the original's and the final one is this component's.
        added = &host.gameObject().AddComponent<Ticker>();  // starts next frame
        first.SetEnabled(false);                            // its own step goes on
        first.act = nullptr;
    };
    EXPECT_EQ(Frame(),
              (Trace{"First.Update", "Back.Update", "Gone.Update", "Host.Update", "Last.Update"}));
    EXPECT_TRUE(logs.entries.empty());
    ASSERT_NE(added, nullptr);
    // The component added last comes last.
    EXPECT_EQ(Frame(), (Trace{"Host.Start", "Back.Update", "Late.Update", "Host.Update",
                              "Last.Update", "Host.Update"}));
}

TEST_F(DispatchTest, AComponentDisabledByALaterOneDuringUpdateStillRanBeforeIt) {
    auto& a = Make("A");
    auto& b = Make("B");
    Frame();
    // A has already been updated when B acts, so both appear in this frame. The next frame is
    // empty because both are now off.
    b.act = [&] {
        a.SetEnabled(false);
        b.SetEnabled(false);
    };
    EXPECT_EQ(Frame(), (Trace{"A.Update", "B.Update"}));
    EXPECT_EQ(Frame(), Trace{});
    a.SetEnabled(true);
    EXPECT_EQ(Frame(), Trace{"A.Update"});
}

TEST_F(DispatchTest, AFaultingUpdateIsLoggedEachFrameAndTheOthersRun) {
    Make("A");
    Make<Throws>("Broken");
    Make("C");
    Frame();
    // The first frame has already logged the fault once. Clearing here makes the count of one
    // prove that the second frame logs it again, exactly once.
    logs.entries.clear();
    EXPECT_EQ(Frame(), (Trace{"A.Update", "C.Update"}));
    ASSERT_EQ(logs.entries.size(), 1u);
    EXPECT_NE(logs.entries[0].text.find("broken update (in Update)"), std::string::npos);
    EXPECT_NE(logs.entries[0].context.find("Broken (Throws)"), std::string::npos);
}

TEST_F(DispatchTest, ManyComponentsComingAndGoingKeepTheOrder) {
    // Enough churn that the list closes its gaps and sorts in additions many times.
    std::vector<Ticker*> live;
    for (int i = 0; i < 200; ++i) live.push_back(&Make("T" + std::to_string(i)));
    Frame();
    for (int round = 0; round < 5; ++round) {
        // With 200 components, round 0 destroys indexes 0, 3, ... 198, which is 67 of them. The
        // 133 survivors plus 40 new ones make 173 for round 1.
        for (size_t i = 0; i < live.size(); i += 3) Destroy(live[i]->gameObject());
        // Even rounds leave these enabled, since all of live was switched on at the end of the
        // round before. Odd rounds disable them for one frame, so they must return to their old
        // places.
        for (size_t i = 1; i < live.size(); i += 3) live[i]->SetEnabled(round % 2 == 0);
        Frame();
        // The frame above released the destroyed components, so their pointers in live may no
        // longer be followed. The copy skips those indexes and keeps the survivors in order, ahead
        // of the newcomers.
        std::vector<Ticker*> next;
        for (size_t i = 0; i < live.size(); ++i)
            if (i % 3 != 0) next.push_back(live[i]);
        for (int i = 0; i < 40; ++i) next.push_back(&Make("N" + std::to_string(round * 100 + i)));
        live = next;
        for (Ticker* t : live) t->SetEnabled(true);
        Frame();  // the new ones start
        Trace expected;
        for (Ticker* t : live) expected.push_back(t->name() + ".Update");
        EXPECT_EQ(Frame(), expected) << "round " << round;
    }
}

// ---- routines and delayed calls -----------------------------------------------------

namespace {

class Runner : public Component {
    SK_TYPE(Runner)
public:
    template <class V>
    void Reflect(V&) {}
};
SK_REGISTER_COMPONENT(Runner, 0);

// The name is taken by value because a coroutine keeps its parameters in its own frame. A
// reference to the caller's temporary string would dangle after the first wait.
Routine Timed(std::string name, float seconds) {
    for (;;) {
        co_await WaitForSeconds{seconds};
        Note(name + "@" + std::to_string(Time::frameCount()));
    }
}

Routine EveryFrame(std::string name) {
    for (;;) {
        co_await NextFrame{};
        Note(name + "@" + std::to_string(Time::frameCount()));
    }
}

// Ends after one note, unlike the two loops above, and so drops out of routineCount. The flag is
// read through the pointer at each check and must outlive the routine.
Routine Until(std::string name, const bool* flag) {
    co_await WaitUntil{[flag] { return *flag; }};
    Note(name + "@" + std::to_string(Time::frameCount()));
}

// The function runs when the routine resumes in a later frame, not inside StartCoroutine, so it
// may use variables that are set after the start.
Routine Act(std::function<void()> fn) {
    co_await NextFrame{};
    fn();
}

}  // namespace

TEST_F(DispatchTest, RoutinesResumeInStartOrderWhateverTheyWaitFor) {
    auto& r = Make<Runner>("R");
    bool flag = false;
    r.StartCoroutine(Timed("late-timer", 2 * kStep));
    r.StartCoroutine(Until("until", &flag));
    r.StartCoroutine(EveryFrame("frames"));
    r.StartCoroutine(Timed("early-timer", kStep));
    // Set after the start but before the first frame, so the wait is already satisfied at frame 1.
    flag = true;
    EXPECT_EQ(Frame(), (Trace{"until@1", "frames@1", "early-timer@1"}));
    // Both timers are due in frame 2. The late one comes first because it was started first,
    // although the other has the shorter wait.
    EXPECT_EQ(Frame(), (Trace{"late-timer@2", "frames@2", "early-timer@2"}));
    EXPECT_EQ(engine.routineCount(), 3u);
}

TEST_F(DispatchTest, ARoutineStoppedOrMadeReadyByAnEarlierOneInTheStepActsAtOnce) {
    auto& r = Make<Runner>("R");
    bool flag = false;
    RoutineHandle victim;
    // Captures victim by reference because the handle is assigned only below; by the time this
    // runs it names the second routine.
    r.StartCoroutine(Act([&] {
        r.StopCoroutine(victim);
        flag = true;
    }));
    victim = r.StartCoroutine(EveryFrame("victim"));
    r.StartCoroutine(Until("until", &flag));
    // The flag is raised by the first routine and seen by the third in the same step, while the
    // second is stopped before its turn. All three are then over, hence the count of zero.
    EXPECT_EQ(Frame(), Trace{"until@1"});
    EXPECT_EQ(Frame(), Trace{});
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(DispatchTest, DestroyingAnOwnerEndsItsRoutinesAndCallsOnly) {
    auto& a = Make<Runner>("A");
    auto& b = Make<Runner>("B");
    for (int i = 0; i < 3; ++i) {
        a.StartCoroutine(Timed("a" + std::to_string(i), 10));
        b.StartCoroutine(Timed("b" + std::to_string(i), kStep));
    }
    int ranA = 0, ranB = 0;
    // Due in the second frame, but the owner goes at the end of the first, so ranA stays 0. B's
    // call is due in the first frame and runs.
    a.Invoke([&] { ++ranA; }, 2 * kStep);
    b.Invoke([&] { ++ranB; }, kStep);
    Destroy(a.gameObject());
    Frame();
    Frame();
    EXPECT_EQ(engine.routineCount(), 3u);
    EXPECT_EQ(ranA, 0);
    EXPECT_EQ(ranB, 1);
    b.CancelInvoke();
    b.Invoke([&] { ++ranB; }, 0);
    // Stops routines only: the call requested just above stays pending and brings ranB to 2.
    b.StopAllCoroutines();
    EXPECT_EQ(engine.routineCount(), 0u);
    Frame();
    EXPECT_EQ(ranB, 2);
}

TEST_F(DispatchTest, DelayedCallsRunInDueOrderAndOnesAddedByACallWait) {
    auto& r = Make<Runner>("R");
    Trace order;
    r.Invoke([&] { order.push_back("second"); }, 2 * kStep);
    r.Invoke([&] { order.push_back("first"); }, kStep);
    r.Invoke(
        [&] {
            // Has the same due time as "second" but was requested later, so it runs after it.
            order.push_back("tied");
            // Even with no delay, a call requested while calls are being run waits for a later
            // frame, which is why CancelInvoke below can still catch it.
            r.Invoke([&] { order.push_back("added"); }, 0);
        },
        2 * kStep);
    r.Invoke([&] { order.push_back("cancelled"); }, 5 * kStep);
    Frame();
    EXPECT_EQ(order, Trace{"first"});
    Frame();
    EXPECT_EQ(order, (Trace{"first", "second", "tied"}));
    r.CancelInvoke();  // "added" is cancelled too
    // Eight frames in all, well past the five steps after which "cancelled" would have run.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(order, (Trace{"first", "second", "tied"}));
}

TEST_F(DispatchTest, AComponentFreedOutsideTheLifecycleTakesItsRoutinesAlong) {
    {
        // Held by a unique_ptr instead of being made through Create, so leaving the block frees it
        // at once. The count must fall to zero without a frame in between.
        auto detached = std::make_unique<GameObject>("Detached");
        auto& r = detached->AddComponent<Runner>();
        r.StartCoroutine(EveryFrame("detached"));
        r.Invoke([] { Note("call"); }, 0);
        EXPECT_EQ(engine.routineCount(), 1u);
    }
    EXPECT_EQ(engine.routineCount(), 0u);
    EXPECT_EQ(Frame(), Trace{});
}

}  // namespace sk

namespace sk {

// Releasing objects and removing roots leave gaps that the scene closes now and then:
// the roots keep their scene order throughout, and every object stays findable.
TEST_F(DispatchTest, RootsKeepSceneOrderAsObjectsComeAndGo) {
    std::vector<GameObject*> roots;
    for (int i = 0; i < 60; ++i) {
        GameObject& go = GameObject::Create("R" + std::to_string(i));
        GameObject::Create("Child", &go.transform());
        roots.push_back(&go);
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 60; ++i) {
        // Destruction waits for the end of the frame, so the next index can still be parented to
        // this object; it then goes along with it. Of the 60 roots, 15 go this way and 15 more as
        // their children.
        if (i % 4 == 0)
            Destroy(*roots[i]);
        else if (i % 4 == 1)
            roots[i]->transform().SetParent(&roots[i - 1]->transform());
        else if (i % 7 == 0)
            DontDestroyOnLoad(*roots[i]);
        else
            expected.push_back(roots[i]->name);
    }
    GameObject& last = GameObject::Create("Last");
    expected.push_back("Last");
    Frame();
    std::vector<std::string> names;
    for (GameObject* go : engine.activeScene()->rootObjects()) names.push_back(go->name);
    EXPECT_EQ(names, expected);
    // 26 of the numbered roots stay, each with a child, and Last has none: 27 * 2 - 1 = 53.
    EXPECT_EQ(engine.activeScene()->owned().size(), expected.size() * 2 - 1);
    EXPECT_EQ(GameObject::Find("R14/Child"), &roots[14]->transform().GetChild(0)->gameObject());
    EXPECT_EQ(GameObject::Find("R21"), nullptr);                    // under R20, which is gone
    EXPECT_EQ(engine.dontDestroyScene().rootObjects().size(), 4u);  // R7, R14, R35, R42
    last.transform().SetParent(&roots[2]->transform());
    // Last is now a child of R2, so the final root is the one before it in expected, R59.
    EXPECT_EQ(engine.activeScene()->rootObjects().back()->name, expected[expected.size() - 2]);
}

}  // namespace sk

namespace sk {

namespace {

// Starts a routine and asks for a delayed call as it is destroyed.
class LastWords : public Component {
    SK_TYPE(LastWords)
public:
    void OnDestroy() override {
        // The body runs as far as its first wait, so "first words" is noted even though the owner
        // is on its way out.
        StartCoroutine(Say());
        Invoke([] { Note("late call"); }, 0);
    }
    template <class V>
    void Reflect(V&) {}

private:
    static Routine Say() {
        Note("first words");
        co_await NextFrame{};
        Note("never said");
    }
};
SK_REGISTER_COMPONENT(LastWords, 0);

}  // namespace

TEST_F(DispatchTest, RoutinesAndCallsAskedForByADestroyStepGoNoFurther) {
    Destroy(GameObject::Create("L").AddComponent<LastWords>().gameObject());
    // Frame clears the trace before stepping, so seeing the note here shows that OnDestroy ran
    // inside the frame and not in the Destroy call.
    EXPECT_EQ(Frame(), Trace{"first words"});
    EXPECT_EQ(engine.routineCount(), 0u);
    // Neither "never said" nor "late call" may turn up once the owner is gone.
    EXPECT_EQ(Frame(), Trace{});
}

}  // namespace sk
