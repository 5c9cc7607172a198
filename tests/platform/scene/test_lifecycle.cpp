// Lifecycle order, execution order, routines, delayed calls, Ref and fault isolation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Journal.h"

namespace sk {

namespace {

// Points at the running fixture's steps. The Probe callbacks reach the list through it because the
// engine calls them with no argument to carry it. While it is null, callbacks record nothing.
std::vector<std::string>* trace = nullptr;

// Entries hold the object name, not the component type, so two probes on object B both write
// "B.Awake". The expected lists have to tell them apart by position.
void Note(const Component& c, const char* step) {
    if (trace) trace->push_back(c.name() + "." + step);
}

class Probe : public Component {
    SK_TYPE(Probe)
public:
    void Awake() override { Note(*this, "Awake"); }
    void OnEnable() override { Note(*this, "OnEnable"); }
    void OnDisable() override { Note(*this, "OnDisable"); }
    void Start() override { Note(*this, "Start"); }
    void Update() override {
        // Off by default, so a frame adds no Update entries and the expected lists hold lifecycle
        // steps alone.
        if (logUpdates) Note(*this, "Update");
    }
    void OnDestroy() override { Note(*this, "OnDestroy"); }
    void OnApplicationQuit() override { Note(*this, "Quit"); }
    bool logUpdates = false;
    Ref<GameObject> other;
    Ref<Probe> peer;
    int value = 0;
    template <class V>
    void Reflect(V& v) {
        // A field has to be listed here to be reachable by name. The Instantiate test expects
        // value, other and peer to arrive in the copy.
        v.Field("logUpdates", logUpdates);
        v.Field("other", other);
        v.Field("peer", peer);
        v.Field("value", value);
    }
};

// Runs before Probe.
class EarlyProbe : public Probe {
    SK_TYPE(EarlyProbe)
};

class Faulty : public Component {
    SK_TYPE(Faulty)
public:
    Ref<GameObject> missing;
    // Nothing sets missing, so the arrow operator throws MissingReferenceError before SetActive is
    // reached. That is the fault the isolation test waits for.
    void Start() override { missing->SetActive(false); }
    template <class V>
    void Reflect(V&) {}
};

SK_REGISTER_COMPONENT(Probe, 0);
// The lower number runs first: -10 puts an EarlyProbe ahead of the Probes at 0, even when its
// object comes later in the list of roots.
SK_REGISTER_COMPONENT(EarlyProbe, -10);
SK_REGISTER_COMPONENT(Faulty, 0);

constexpr float kStep = 1.0f / 60;

class LifecycleTest : public ::testing::Test {
protected:
    // The trace pointer and the log sink both refer to members of the fixture, so TearDown must
    // undo both before those members die. An Engine local to a test body is already gone by then,
    // and steps it emits while closing still have a live list to go to.
    void SetUp() override {
        trace = &steps;
        Log::AddSink(&logs);
    }
    void TearDown() override {
        Log::RemoveSink(&logs);
        trace = nullptr;
    }
    std::vector<std::string> steps;
    CapturingLogSink logs;
};

// An initializer list would have to copy its unique_ptr elements, which cannot be copied, so the
// vector is filled by moves. A null b is left out instead of becoming an empty root.
std::vector<std::unique_ptr<GameObject>> Roots(std::unique_ptr<GameObject> a,
                                                std::unique_ptr<GameObject> b = nullptr) {
    std::vector<std::unique_ptr<GameObject>> v;
    v.push_back(std::move(a));
    if (b) v.push_back(std::move(b));
    return v;
}

}  // namespace

TEST_F(LifecycleTest, SceneAdoptRunsAwakeAndEnableBeforeAnyStartInExecutionOrder) {
    Engine engine;
    auto a = std::make_unique<GameObject>("A");
    a->AddComponent<Probe>();
    auto b = std::make_unique<GameObject>("B");
    b->AddComponent<EarlyProbe>();
    auto& disabled = b->AddComponent<Probe>();
    // Disabled before the scene adopts it, so it gets Awake but neither OnEnable nor Start until
    // it is enabled.
    disabled.SetEnabled(false);
    auto hidden = std::make_unique<GameObject>("Hidden");
    hidden->AddComponent<Probe>();
    // The tree is wired by hand before any scene owns it. Both directions have to be set, the
    // parent on the child and the child on the parent, or the two transforms would disagree about
    // the hierarchy.
    hidden->SetActiveSelfRaw(false);
    hidden->transform().SetParentRaw(&a->transform());
    a->transform().AddChildRaw(&hidden->transform());
    GameObject* hiddenRaw = hidden.release();  // owned through its root A

    engine.Adopt(*engine.activeScene(), Roots(std::move(a), std::move(b)));
    // B's EarlyProbe leads although A is the first root. Awake and OnEnable come as a pair for one
    // component before the next one begins, and the last B.Awake is the disabled Probe. Hidden is
    // inactive and leaves no entry.
    EXPECT_EQ(steps, (std::vector<std::string>{"B.Awake", "B.OnEnable", "A.Awake", "A.OnEnable",
                                               "B.Awake"}));
    steps.clear();
    engine.Frame(kStep);
    // Start waits for the first frame, and then runs for the two enabled components in the same
    // execution order.
    EXPECT_EQ(steps, (std::vector<std::string>{"B.Start", "A.Start"}));

    // Objects activated and components enabled later start before their first frame.
    steps.clear();
    hiddenRaw->SetActive(true);
    disabled.SetEnabled(true);
    // Hidden gets the Awake it missed while inactive. B's second Probe has had its Awake during
    // adoption, so enabling it brings OnEnable alone.
    EXPECT_EQ(steps, (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable", "B.OnEnable"}));
    steps.clear();
    engine.Frame(kStep);
    EXPECT_EQ(steps, (std::vector<std::string>{"Hidden.Start", "B.Start"}));

    steps.clear();
    hiddenRaw->SetActive(false);
    hiddenRaw->SetActive(true);
    engine.Frame(kStep);
    // Awake and Start happen once in a component's life. Switching the object off and on repeats
    // OnDisable and OnEnable, and the frame that follows adds no second Start.
    EXPECT_EQ(steps, (std::vector<std::string>{"Hidden.OnDisable", "Hidden.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveParentKeepsChildrenDormantAndDestroyIsDeferred) {
    Engine engine;
    GameObject& parent = GameObject::Create("P");
    // The parent is switched off before the child exists, so the child is active itself but
    // dormant through its parent. Neither AddComponent nor a whole frame may wake it.
    parent.SetActive(false);
    GameObject& child = GameObject::Create("C", &parent.transform());
    auto& probe = child.AddComponent<Probe>();
    engine.Frame(kStep);
    EXPECT_TRUE(steps.empty());
    parent.SetActive(true);
    engine.Frame(kStep);
    EXPECT_EQ(steps, (std::vector<std::string>{"C.Awake", "C.OnEnable", "C.Start"}));

    Ref<Probe> ref(&probe);
    steps.clear();
    Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    engine.Frame(kStep);
    EXPECT_FALSE(ref);
    EXPECT_EQ(steps, (std::vector<std::string>{"C.OnDisable", "C.OnDestroy"}));
    // A Ref to a destroyed object tests false, and using it throws instead of reaching into the
    // dead Probe.
    EXPECT_THROW(ref->value = 1, MissingReferenceError);
    // Destroying the parent took the child with it, as the child's two steps above show, and the
    // parent can no longer be found by name.
    EXPECT_EQ(GameObject::Find("P"), nullptr);
}

TEST_F(LifecycleTest, FaultInOneCallbackIsLoggedAndTheNextStillRuns) {
    Engine engine;
    GameObject& a = GameObject::Create("A");
    // Faulty is added before Probe and both have execution order 0. A recorded A.Start together
    // with exactly one log entry shows that a throwing Start is caught per callback, not per
    // object or per frame.
    a.AddComponent<Faulty>();
    a.AddComponent<Probe>();
    engine.Frame(kStep);
    EXPECT_EQ(steps.back(), "A.Start");
    ASSERT_EQ(logs.entries.size(), 1u);
    EXPECT_EQ(logs.entries[0].level, LogLevel::Error);
    EXPECT_EQ(logs.entries[0].text,
              "MissingReferenceError: a reference of type GameObject is not set or its object "
              "was destroyed (in Start)");
    EXPECT_EQ(logs.entries[0].context, "A (Faulty)");
}

TEST_F(LifecycleTest, EventRaiseSurvivesHandlersThatChangeTheList) {
    Event<int> ev;
    std::vector<int> seen;
    // Declared ahead of the handlers because the first one captures it by reference. It reads the
    // handle assigned further down, not this 0.
    Event<int>::Handle second = 0;
    ev.Add([&](int v) {
        seen.push_back(v);
        ev.Remove(second);
        ev.Add([&](int w) { seen.push_back(100 + w); });
    });
    second = ev.Add([&](int v) { seen.push_back(-v); });
    ev.Add([&](int) { throw std::runtime_error("boom"); });
    ev.Add([&](int v) { seen.push_back(10 * v); });
    ev.Raise(1);
    // The first handler pushes 1 and removes the second before its turn, so -1 is missing. The
    // throwing handler does not stop the one after it, which pushes 10. The handler added during
    // the raise is not called yet.
    EXPECT_EQ(seen, (std::vector<int>{1, 10}));
    seen.clear();
    ev.Raise(2);
    // The handler added during the first raise now runs last and pushes 100 + 2. Removing the same
    // handle again does no harm, and the handler added during this raise would have to wait for a
    // third one.
    EXPECT_EQ(seen, (std::vector<int>{2, 20, 102}));
    EXPECT_TRUE(ev.HasSubscribers());
}

TEST_F(LifecycleTest, MemberHandlersAreRemovedByIdentity) {
    struct Listener {
        int hits = 0;
        void Hit() { ++hits; }
        void Other() { hits += 100; }
    } a, b;
    Event<> ev;
    ev.Add(&a, &Listener::Hit);
    ev.Add(&b, &Listener::Hit);
    ev.Add(&a, &Listener::Other);
    // Removal matches the object and the method together. a keeps Other, which gives 100, and b
    // keeps its own Hit, which gives 1.
    ev.Remove(&a, &Listener::Hit);
    ev.Raise();
    EXPECT_EQ(a.hits, 100);
    EXPECT_EQ(b.hits, 1);
}

namespace {

// Subscribes on enable and, by mistake, never unsubscribes.
class Listener : public Component {
    SK_TYPE(Listener)
public:
    // Static, so it outlives the Engine of any one test. A test that raises it has to clear it
    // before it ends.
    static inline Event<> changed;
    int hits = 0;
    bool fail = false;
    void OnEnable() override { changed.Add(this, &Listener::OnChanged); }
    void OnChanged() {
        // Counted before the throw, so hits includes the calls that fail.
        ++hits;
        if (fail) throw std::runtime_error("boom");
    }
    template <class V>
    void Reflect(V&) {}
};

SK_REGISTER_COMPONENT(Listener, 0);

}  // namespace

TEST_F(LifecycleTest, HandlersOfEngineObjectsNameThemAndEndWithThem) {
    Engine engine;
    Listener& kept = GameObject::Create("Kept").AddComponent<Listener>();
    Listener& gone = GameObject::Create("Gone").AddComponent<Listener>();
    kept.fail = true;
    // Both listeners are called, but only kept throws, hence a single log entry. Its context names
    // the object and the component type that own the handler.
    Listener::changed.Raise();
    ASSERT_EQ(logs.entries.size(), 1u);
    EXPECT_EQ(logs.entries[0].context, "Kept (Listener)");
    EXPECT_NE(logs.entries[0].text.find("event handler"), std::string::npos);

    Destroy(gone.gameObject());
    engine.Frame(kStep);
    // The destroyed listener's handler is dropped, not called on freed memory.
    Listener::changed.Raise();
    EXPECT_EQ(kept.hits, 2);
    EXPECT_EQ(Listener::changed.SubscriberCount(), 1u);
    // Drops kept's handler while its engine still exists, so nothing is left in the static event
    // for later code.
    Listener::changed.Clear();
}

namespace {

class Waiter : public Component {
    SK_TYPE(Waiter)
public:
    // Negative means not resumed yet, a value the clock comparisons in the tests cannot mistake
    // for a finished wait.
    double resumedAt = -1;
    double realResumedAt = -1;
    int frames = 0;
    bool finished = false;
    Routine WaitScaled(float s) {
        co_await WaitForSeconds{s};
        // Both waits record the unscaled clock, so a wait measured in scaled seconds can be
        // compared with real ones.
        resumedAt = Engine::Current().time().unscaledTime;
        finished = true;
    }
    Routine WaitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        realResumedAt = Engine::Current().time().unscaledTime;
    }
    Routine CountFrames() {
        for (;;) {
            // Counts before waiting, so starting the routine already gives 1 and each frame adds
            // one more. The loop has no exit of its own and ends when the engine ends the routine.
            ++frames;
            co_await NextFrame{};
        }
    }
    template <class V>
    void Reflect(V&) {}
};
SK_REGISTER_COMPONENT(Waiter, 0);

void RunFor(Engine& e, double seconds) {
    // kStep is a rounded float, so the quotient may fall just below a whole number. Adding 0.5
    // keeps the cast from losing a frame: 0.9 s gives 54 frames and 0.2 s gives 12.
    int n = int(seconds / kStep + 0.5);
    for (int i = 0; i < n; ++i) e.Frame(kStep);
}

}  // namespace

TEST_F(LifecycleTest, WaitsFollowTheTimeScaleAndRealtimeWaitsIgnoreIt) {
    struct Case {
        float scale;
        double scaledDone;  // unscaled seconds until a 2 s scaled wait resumes
    };
    // At scale 0.1 a frame of 1/60 s moves scaled time by 1/600 s, so a 2 s wait takes 1200
    // frames, or 20 unscaled seconds. The tolerance of 1e-3 is far below one frame, so resuming a
    // frame early or late fails.
    for (Case c : {Case{1.0f, 2.0}, Case{0.1f, 20.0}}) {
        Engine engine;
        engine.time().timeScale = c.scale;
        auto& w = GameObject::Create("W").AddComponent<Waiter>();
        w.StartCoroutine(w.WaitScaled(2.0f));
        w.StartCoroutine(w.WaitReal(2.0f));
        RunFor(engine, c.scaledDone + 0.5);
        EXPECT_NEAR(w.resumedAt, c.scaledDone, 1e-3) << "scale " << c.scale;
        EXPECT_NEAR(w.realResumedAt, 2.0, 1e-3) << "scale " << c.scale;
    }
}

TEST_F(LifecycleTest, DeactivatingEndsRoutinesButDisablingTheComponentDoesNot) {
    Engine engine;
    GameObject& go = GameObject::Create("W");
    auto& w = go.AddComponent<Waiter>();
    w.StartCoroutine(w.CountFrames());
    EXPECT_EQ(w.frames, 1);  // runs at once up to its first wait
    engine.Frame(kStep);
    EXPECT_EQ(w.frames, 2);
    w.SetEnabled(false);
    engine.Frame(kStep);
    EXPECT_EQ(w.frames, 3);
    w.SetEnabled(true);
    auto h = w.StartCoroutine(w.WaitScaled(1.0f));
    // Ends both routines, the counter and the new wait. Activating the object again does not
    // revive them: frames stays at 3 and the engine holds no routine.
    go.SetActive(false);
    go.SetActive(true);
    RunFor(engine, 2.0);
    EXPECT_EQ(w.frames, 3);
    EXPECT_FALSE(w.finished);
    EXPECT_EQ(engine.routineCount(), 0u);

    h = w.StartCoroutine(w.WaitScaled(1.0f));
    w.StopCoroutine(h);
    RunFor(engine, 2.0);
    EXPECT_FALSE(w.finished);
}

TEST_F(LifecycleTest, DelayedCallsRunOnceOnScaledTimeUnlessTheOwnerIsDestroyed) {
    Engine engine;
    auto& a = GameObject::Create("A").AddComponent<Waiter>();
    auto& b = GameObject::Create("B").AddComponent<Waiter>();
    int ran = 0, ranB = 0;
    a.Invoke([&] { ++ran; }, 1.0f);
    b.Invoke([&] { ++ranB; }, 1.0f);
    // The object goes at the end of the first frame below, long before the delay of 1 s is over,
    // so b's call is dropped with its owner.
    Destroy(b.gameObject());
    // 54 frames stop short of 1 s, the next 12 pass it, and the 2 s after that show that the call
    // does not repeat.
    RunFor(engine, 0.9);
    EXPECT_EQ(ran, 0);
    RunFor(engine, 0.2);
    EXPECT_EQ(ran, 1);
    RunFor(engine, 2.0);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ranB, 0);
}

TEST_F(LifecycleTest, InstantiateRemapsReferencesInsideTheCopyOnly) {
    Engine engine;
    GameObject& outside = GameObject::Create("Outside");
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root.transform());
    auto& rootProbe = root.AddComponent<Probe>();
    auto& childProbe = child.AddComponent<Probe>();
    // root and child point at each other through peer, and child also points out of the tree. The
    // copy must redirect the inner references to its own objects and leave the outer one alone.
    rootProbe.other = &child;
    rootProbe.peer = &childProbe;
    rootProbe.value = 7;
    childProbe.other = &outside;
    childProbe.peer = &rootProbe;
    root.transform().localPosition = {1, 2, 3};
    // Lets the originals have their Start first, so that the steps recorded later belong to the
    // copy.
    engine.Frame(kStep);
    steps.clear();

    GameObject& copy = Instantiate(root);
    EXPECT_EQ(copy.name, "Root(Clone)");
    EXPECT_EQ(copy.transform().localPosition, (Vector3{1, 2, 3}));
    auto* copyProbe = copy.GetComponent<Probe>();
    ASSERT_NE(copyProbe, nullptr);
    GameObject* copyChild = &copy.transform().GetChild(0)->gameObject();
    EXPECT_EQ(copyProbe->value, 7);
    EXPECT_EQ(copyProbe->other.get(), copyChild);
    EXPECT_EQ(copyProbe->peer.get(), copyChild->GetComponent<Probe>());
    EXPECT_EQ(copyChild->GetComponent<Probe>()->other.get(), &outside);
    EXPECT_EQ(copyChild->GetComponent<Probe>()->peer.get(), copyProbe);
    // Awake and OnEnable at once, Start before the next frame.
    EXPECT_EQ(steps, (std::vector<std::string>{"Root(Clone).Awake", "Root(Clone).OnEnable",
                                               "Child.Awake", "Child.OnEnable"}));
}

TEST_F(LifecycleTest, QuitRunsQuitStepsThenUnloads) {
    Engine engine;
    GameObject::Create("A").AddComponent<Probe>();
    engine.Frame(kStep);
    steps.clear();
    engine.Quit();
    // The quit step comes while the component is still enabled; disabling and destroying follow as
    // the scene is unloaded.
    EXPECT_EQ(steps, (std::vector<std::string>{"A.Quit", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, SceneLoadsWaitForTheEndOfTheFrameAndKeepWhatWasMarked) {
    // The process id keeps test processes running side by side out of each other's files.
    std::string dir =
        (std::filesystem::temp_directory_path() / ("sk-lifecycle-" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(dir + "/scenes");
    auto write = [&](const std::string& rel, const std::string& text) {
        std::ofstream(dir + "/" + rel) << text;
    };
    // The position in this list is the build index: One is 0 and Two is 1. Index 7 below therefore
    // names no scene.
    write("scenes/build.json", R"(["One", "Two"])");
    write("scenes/One.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe"}]},
                                             {"name": "Local", "components": [{"type": "Probe"}]}]})");
    write("scenes/Two.json",
          R"({"objects": [{"name": "Fresh", "components": [{"type": "Probe"}]}]})");
    {
        Engine engine(EngineConfig{dir, 0});
        engine.LoadSceneNow("One");
        engine.Frame(kStep);
        GameObject& keeper = *GameObject::Find("Keeper");
        // Held as a Ref because Local dies with scene One. Keeper is marked to survive, so a plain
        // reference to it stays valid across the load.
        Ref<GameObject> local = GameObject::Find("Local");
        DontDestroyOnLoad(keeper);
        Time::SetTimeScale(0.5f);

        steps.clear();
        SceneManager::LoadScene(1);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "One");
        engine.Frame(kStep);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
        // The old scene is taken down before the new one wakes. Keeper has no entry because it is
        // not touched, and Fresh.Start is absent because the load comes after that frame's Start
        // calls.
        EXPECT_EQ(steps, (std::vector<std::string>{"Local.OnDisable", "Local.OnDestroy",
                                                   "Fresh.Awake", "Fresh.OnEnable"}));
        EXPECT_FALSE(local);
        EXPECT_EQ(GameObject::Find("Keeper"), &keeper);
        EXPECT_EQ(Time::timeScale(), 0.5f);
        EXPECT_EQ(engine.Module<Journal>().lines(),
                  (std::vector<std::string>{"scene One", "scene Two"}));

        // A scene that is not there, or no scene at that index: logged, nothing changes.
        steps.clear();
        SceneManager::LoadScene("Missing");
        engine.Frame(kStep);
        SceneManager::LoadScene(7);
        engine.Frame(kStep);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
        // Fresh.Start is left over from the successful load. No OnDisable or OnDestroy appears, so
        // a failed load does not unload the current scene first.
        EXPECT_EQ(steps, (std::vector<std::string>{"Fresh.Start"}));
        ASSERT_EQ(logs.entries.size(), 2u);
        EXPECT_NE(logs.entries[0].text.find("scenes/Missing.json"), std::string::npos);
        EXPECT_EQ(logs.entries[1].text, "no scene at build index 7");
    }
    std::filesystem::remove_all(dir);
}

TEST_F(LifecycleTest, TransformKeepsWorldPoseWhenReparented) {
    Engine engine;
    GameObject& a = GameObject::Create("A");
    a.transform().localPosition = {10, 0, 0};
    a.transform().SetLocalEulerAngles({0, 90, 0});
    a.transform().localScale = {2, 2, 2};
    GameObject& b = GameObject::Create("B");
    b.transform().localPosition = {0, 0, 5};
    // b keeps its world pose, so its local pose has to change to cancel a's offset, its turn of 90
    // degrees and its scale of 2.
    b.transform().SetParent(&a.transform());
    Vector3 p = b.transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_EQ(b.path(), "A/B");
    b.transform().Translate({0, 0, 1});  // along its own forward, which is now world -x... kept
    // The kept world rotation is still the identity, so b's own forward is world +z and z goes
    // from 5 to 6, one full world unit despite the parent's scale.
    EXPECT_NEAR(b.transform().position().z, 6, 1e-4);
    // The angles must come back as given; 200 may not turn into -160.
    Vector3 e = Quaternion::Euler(30, 200, 10).eulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
}

}  // namespace sk

namespace sk {
namespace {

class SelfStopper : public Component {
    SK_TYPE(SelfStopper)
public:
    RoutineHandle handle;
    int steps = 0;
    bool deactivate = false;
    Routine Loop() {
        for (;;) {
            // Waiting comes first because StartCoroutine runs the body up to its first wait before
            // it returns. Were the wait last, StopCoroutine would read handle before the test had
            // assigned it.
            co_await NextFrame{};
            ++steps;
            // Either branch ends the routine while its own body is still running. The body goes on
            // to the next wait and must not be resumed from there.
            if (deactivate) gameObject().SetActive(false);
            else StopCoroutine(handle);
        }
    }
    template <class V>
    void Reflect(V&) {}
};
SK_REGISTER_COMPONENT(SelfStopper, 0);

}  // namespace

TEST(RoutineTest, ARoutineMayStopItselfOrDeactivateItsObject) {
    for (bool deactivate : {false, true}) {
        Engine engine;
        auto& s = GameObject::Create("S").AddComponent<SelfStopper>();
        s.deactivate = deactivate;
        s.handle = s.StartCoroutine(s.Loop());
        for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);
        // Five frames run but the body passes its wait once, and no routine is left behind in the
        // engine.
        EXPECT_EQ(s.steps, 1);
        EXPECT_EQ(engine.routineCount(), 0u);
    }
}

}  // namespace sk
