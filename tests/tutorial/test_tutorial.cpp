// The tutorial controller walking its tasks (start, re-apply, delayed advance, the
// stored index) and the four task kinds against small hand-built menus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "menus/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/GameTestSupport.h"
#include "tutorial/FTUE.h"
#include "tutorial/FtueItemBase.h"
#include "tutorial/MachineUpgrade.h"
#include "tutorial/ShowNextLevel.h"
#include "tutorial/ShowObjects.h"
#include "tutorial/ShowUpgrades.h"

namespace sk {

// A plain task that writes down which of its operations ran.
class RecordingTask : public FtueItemBase {
    SK_TYPE(RecordingTask)
public:
    // Points at the fixture's shared list, so the entries of all recorded tasks land in one
    // sequence in the order they ran. It has no null check: AddRecorded sets it while the task is
    // still dormant, and a task added through AddTask alone needs it set before the controller
    // starts.
    std::vector<std::string>* calls = nullptr;
    void Activate() override {
        // Written before the base call, so the entry precedes anything the base activation sets
        // off.
        calls->push_back("activate " + name());
        FtueItemBase::Activate();
    }
    // Leaves the base out on purpose of recording alone: a re-applied task adds its entry and
    // changes nothing on screen, which the start test relies on when it expects such tasks to stay
    // hidden.
    void ActivateIfCompleted() override { calls->push_back("reapply " + name()); }
    template <class V>
    void Reflect(V& v) {
        // Passes on the base fields only. The call list is not reflected and has to be wired by
        // hand.
        FtueItemBase::Reflect(v);
    }
};
SK_REGISTER_COMPONENT(RecordingTask, 70);

namespace {

using test::Dormant;
using test::Field;
using test::kStep;

class TutorialTest : public ::testing::Test {
protected:
    // Builds everything in a state where nothing has begun: the panel is hidden, so seeing it
    // later means a task showed it, and the controller sits on a dormant object so that tasks can
    // be appended before Start wakes it.
    void SetUp() override {
        Log::AddSink(&log);
        panel = &GameObject::Create("Panel");
        panel->SetActive(false);
        text = &GameObject::Create("Text", &panel->transform()).AddComponent<Text>();
        controllerObject = &Dormant("Tutorial");
        controller = &controllerObject->AddComponent<FTUE>();
    }
    void TearDown() override {
        // The sink is a member of this fixture and must be unregistered before it is destroyed.
        // The crate event is static and outlives the test, so its subscribers are cleared to keep
        // them out of the next one.
        Log::RemoveSink(&log);
        ShowObjects::boxOpenEvent.Clear();
    }

    // A hidden task object carrying a T wired to the controller and the panel.
    template <class T>
    T& AddTask(const std::string& taskName, float delay = 1.0f) {
        // The object stays dormant while its fields are filled in, so the task is fully wired
        // before the controller can show it.
        GameObject& go = Dormant(taskName);
        T& task = go.AddComponent<T>();
        task.Description = "do " + taskName;
        task.delayBeforeNextTask = delay;
        task.Controller = controller;
        task.canvas = panel;
        task.taskText = text;
        // The order of AddTask calls is the task order, and so decides which stored index means
        // which task.
        controller->Tasks.push_back(&task);
        return task;
    }
    std::vector<RecordingTask*> AddRecorded(int count) {
        std::vector<RecordingTask*> out;
        for (int i = 0; i < count; ++i) {
            // Names count from T0 in each call, whatever is already in the list. After one crate
            // task, the first recorded task is T0 but has index 1.
            auto& t = AddTask<RecordingTask>("T" + std::to_string(i));
            t.calls = &calls;
            out.push_back(&t);
        }
        return out;
    }
    // The controller's creation and start steps, then the first frame.
    void Start() {
        controllerObject->SetActive(true);
        engine.Frame(kStep);
    }
    void Advance(float seconds) {
        // Runs whole frames until the time is covered, so a span that is not a multiple of kStep
        // is rounded up. The small slack absorbs float error: without it, a sum that lands just
        // under the target would cost one extra frame. Zero or less runs no frame.
        for (float t = 0; t < seconds - 1e-4f; t += kStep) engine.Frame(kStep);
    }
    // The fallback of -99 tells a missing key apart from a stored 0 or -1.
    int Stored() { return Prefs::GetInt(FTUE::kIndexKey, -99); }

    Engine engine;
    CapturingLogSink log;
    std::vector<std::string> calls;
    GameObject* panel = nullptr;
    Text* text = nullptr;
    GameObject* controllerObject = nullptr;
    FTUE* controller = nullptr;
};

const char* kOutOfRange = "Current task index is out of range or Tasks list is null/empty.";

struct StartCase {
    int stored;  // -1000: no key
    std::vector<std::string> calls;
    bool warns;
};

// With four tasks, a stored 2 re-applies T0 and T1 and activates T2. A stored 4 is what finishing
// the last task leaves behind: everything is re-applied, nothing is activated and the warning
// appears. A 9 ends the same way, without running past the list, and -1 touches no task. The case
// without a key comes first, before the loop has written one.
TEST_F(TutorialTest, StartReappliesDoneTasksThenActivatesTheStoredOne) {
    const std::vector<StartCase> cases = {
        {-1000, {"activate T0"}, false},
        {2, {"reapply T0", "reapply T1", "activate T2"}, false},
        {4, {"reapply T0", "reapply T1", "reapply T2", "reapply T3"}, true},
        {9, {"reapply T0", "reapply T1", "reapply T2", "reapply T3"}, true},
        {-1, {}, true},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.stored);
        Engine local;
        CapturingLogSink sink;
        Log::AddSink(&sink);
        if (c.stored != -1000) Prefs::SetInt(FTUE::kIndexKey, c.stored);
        calls.clear();
        // The fixture's pointers are moved to this case's objects because AddTask reads them to
        // wire each new task.
        panel = &GameObject::Create("Panel");
        panel->SetActive(false);
        text = &GameObject::Create("Text", &panel->transform()).AddComponent<Text>();
        controllerObject = &Dormant("Tutorial");
        controller = &controllerObject->AddComponent<FTUE>();
        auto tasks = AddRecorded(4);
        controllerObject->SetActive(true);
        local.Frame(kStep);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(sink.Contains(LogLevel::Warning, kOutOfRange), c.warns);
        for (size_t i = 0; i < tasks.size(); ++i) {
            // An activation can only be the last entry. For a stored 2 that is "activate T2", so
            // only T2 may be visible; for 4 it is "reapply T3", which matches no task. The empty
            // check guards back() in the -1 case.
            bool activated = !c.calls.empty() && c.calls.back() == "activate T" + std::to_string(i);
            EXPECT_EQ(tasks[i]->gameObject().activeSelf(), activated) << i;
        }
        // The sink lives for one pass of the loop, so it has to go before the pass ends.
        Log::RemoveSink(&sink);
    }
}

TEST_F(TutorialTest, ActivatedTaskShowsItsTextOnThePanel) {
    AddRecorded(2);
    Start();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(text->text, "do T0");
    // Starting on the first task writes nothing; the index is stored only when the controller
    // advances.
    EXPECT_FALSE(Prefs::HasKey(FTUE::kIndexKey));
}

TEST_F(TutorialTest, NextTaskComesAfterTheDelayAndOnlyThenIsStored) {
    auto tasks = AddRecorded(2);
    // The wait is taken from the task that finished, not from the one coming next, which keeps its
    // 1 second.
    tasks[0]->delayBeforeNextTask = 2.5f;
    Start();
    tasks[0]->TaskCompleted();
    EXPECT_FALSE(tasks[0]->gameObject().activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    Advance(2.4f);
    EXPECT_FALSE(tasks[1]->gameObject().activeSelf());
    EXPECT_EQ(Stored(), -99);
    // Brings the total to about 2.55 seconds, just past the 2.5 second delay.
    Advance(0.15f);
    EXPECT_TRUE(tasks[1]->gameObject().activeSelf());
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(text->text, "do T1");

    tasks[1]->TaskCompleted();
    Advance(1.05f);
    // The stored value is now the task count, one past the last index.
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(controller->CurrentTaskIndex(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "All tasks completed!"));
}

// The delay runs on scaled time. At a scale of 0.1 the 1 second delay needs 10 seconds of frames:
// 9.8 gives 0.98 and is too short, 9.8 + 0.4 gives 1.02 and is enough.
TEST_F(TutorialTest, SlowedGameTimeStretchesTheDelay) {
    auto tasks = AddRecorded(2);
    Start();
    Time::SetTimeScale(0.1f);
    tasks[0]->TaskCompleted();
    Advance(9.8f);
    EXPECT_EQ(Stored(), -99);
    Advance(0.4f);
    EXPECT_EQ(Stored(), 1);
    Time::SetTimeScale(1.0f);
}

// The controller counts reports and does not check the sender. Two reports in the same frame each
// wait out their own delay, so the index goes from 0 to 2 and T2 is activated even though it has
// already reported.
TEST_F(TutorialTest, EveryReportAdvancesOnceWhicheverTaskSendsIt) {
    auto tasks = AddRecorded(3);
    Start();
    tasks[0]->TaskCompleted();
    tasks[2]->TaskCompleted();  // not current, still counted
    Advance(1.05f);
    EXPECT_EQ(Stored(), 2);
    EXPECT_EQ(calls.back(), "activate T2");
}

TEST_F(TutorialTest, LeavingDuringTheDelayLosesTheCompletion) {
    auto tasks = AddRecorded(2);
    Start();
    tasks[0]->TaskCompleted();
    Advance(0.5f);
    controllerObject->SetActive(false);  // its routines end with it
    controllerObject->SetActive(true);
    // Together with the earlier 0.5 this passes the 1 second delay, so a wait that had survived or
    // resumed would have stored 1 by now.
    Advance(1.0f);
    EXPECT_EQ(Stored(), -99);
    EXPECT_FALSE(tasks[1]->gameObject().activeSelf());
}

TEST_F(TutorialTest, CrateTaskListensOnlyWhileShown) {
    auto& crate = AddTask<ShowObjects>("Crate");
    auto recorded = AddRecorded(1);
    ShowObjects::boxOpenEvent.Raise();  // hidden: nobody listens
    EXPECT_FALSE(ShowObjects::boxOpenEvent.HasSubscribers());
    Start();
    EXPECT_TRUE(ShowObjects::boxOpenEvent.HasSubscribers());
    ShowObjects::boxOpenEvent.Raise();
    EXPECT_FALSE(crate.gameObject().activeSelf());
    ShowObjects::boxOpenEvent.Raise();  // a second crate before the next task
    Advance(1.05f);
    EXPECT_EQ(Stored(), 1);
    // Long enough for a second wait to run out, had the extra crate started one; the index would
    // then read 2.
    Advance(2.0f);
    EXPECT_EQ(Stored(), 1);
    EXPECT_TRUE(recorded[0]->gameObject().activeSelf());
}

// The stand menu, the HUD's menus and their buttons.
class TaskKindTest : public TutorialTest {
protected:
    void SetUp() override {
        TutorialTest::SetUp();
        standMenu = &GameObject::Create("StandMenu");
        standMenu->SetActive(false);
        upgrade = &Button(*standMenu, "Upgrade");
        close = &Button(*standMenu, "Close");
        GameObject& hud = Dormant("HUD");
        ui = &hud.AddComponent<UIManager>();
        for (const char* f : {"settingsMenu", "upgradeMenu", "stallUpgradeMenu"}) {
            GameObject& menu = GameObject::Create(f, &hud.transform());
            // The same string names the menu object and selects the UIManager field, so it must
            // match a field name exactly.
            Field<Ref<GameObject>>(*ui, f) = &menu;
            menus.push_back(&menu);
        }
        // Woken only after the three menu fields are set, so the manager never runs without them.
        hud.SetActive(true);
        powerOpen = &Button(hud, "PowerOpen");
        powerClose = &Button(hud, "PowerClose");
        nextOpen = &Button(hud, "NextOpen");
    }
    // Inside this class the method's name hides the type of the same name, which is why the type
    // is written sk::Button throughout.
    sk::Button& Button(GameObject& parent, const std::string& n) {
        return GameObject::Create(n, &parent.transform()).AddComponent<sk::Button>();
    }
    GameObject& Highlight(const std::string& n, Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(n, parent);
        go.SetActive(false);
        return go;
    }
    // Looks at each menu's own flag, so hiding the HUD above them would not count as closing them.
    bool AnyMenuShown() {
        for (auto* m : menus)
            if (m->activeSelf()) return true;
        return false;
    }

    GameObject* standMenu = nullptr;
    sk::Button* upgrade = nullptr;
    sk::Button* close = nullptr;
    UIManager* ui = nullptr;
    std::vector<GameObject*> menus;
    sk::Button* powerOpen = nullptr;
    sk::Button* powerClose = nullptr;
    sk::Button* nextOpen = nullptr;
};

// Walks the task through its stages: waiting for the stand menu, pointing at the upgrade button,
// then at the close button. The first two changes are checked after a frame, while the close press
// completes the task within the call itself.
TEST_F(TaskKindTest, UpgradeTaskFollowsTheStandMenu) {
    auto& task = AddTask<MachineUpgrade>("Upgrade");
    AddRecorded(1);
    task.closeButton = close;
    task.UpgradeButton = upgrade;
    task.outlineButton = &Highlight("OutlineUpgrade", &task.transform());
    task.outlineButtonClose = &Highlight("OutlineClose", &task.transform());
    task.machineCanvas = standMenu;
    // Has no parent, unlike the two outlines, so it can remain visible once the task object is
    // hidden.
    task.upgradeText = &Highlight("UpgradeText");
    Start();
    EXPECT_EQ(text->text, "do Upgrade");
    EXPECT_FALSE(task.outlineButton->activeSelf());

    standMenu->SetActive(true);
    engine.Frame(kStep);
    EXPECT_TRUE(task.outlineButton->activeSelf());
    EXPECT_EQ(text->text, "Upgrade To Increase Sell Price");
    EXPECT_EQ(task.Description, "Upgrade To Increase Sell Price");

    upgrade->onClick.Invoke();
    engine.Frame(kStep);
    EXPECT_FALSE(task.outlineButton->activeSelf());
    EXPECT_TRUE(task.outlineButtonClose->activeSelf());

    close->onClick.Invoke();
    EXPECT_FALSE(task.gameObject().activeSelf());
    EXPECT_FALSE(task.outlineButtonClose->activeSelf());
    EXPECT_TRUE(task.upgradeText->activeSelf());
    EXPECT_EQ(close->onClick.listenerCount(), 0u);
    EXPECT_EQ(upgrade->onClick.listenerCount(), 0u);
    Advance(1.05f);
    EXPECT_EQ(Stored(), 1);
    close->onClick.Invoke();  // a later close reports nothing more
    Advance(1.05f);
    EXPECT_EQ(Stored(), 1);
}

TEST_F(TaskKindTest, ClosingWithoutUpgradingCompletesAndRestartReapplies) {
    auto& task = AddTask<MachineUpgrade>("Upgrade");
    task.closeButton = close;
    task.UpgradeButton = upgrade;
    task.outlineButton = &Highlight("OutlineUpgrade", &task.transform());
    task.outlineButtonClose = &Highlight("OutlineClose", &task.transform());
    task.machineCanvas = standMenu;
    task.upgradeText = &Highlight("UpgradeText");
    Start();
    close->onClick.Invoke();
    Advance(1.05f);
    EXPECT_EQ(Stored(), 1);

    // Undoes by hand what completion left visible, then calls the re-apply step directly, in place
    // of a restarted controller.
    close->gameObject().SetActive(false);
    task.upgradeText->SetActive(false);
    task.ActivateIfCompleted();
    EXPECT_TRUE(close->gameObject().activeSelf());
    EXPECT_TRUE(task.upgradeText->activeSelf());
}

TEST_F(TaskKindTest, PowerUpTaskWaitsForTheMenuToClose) {
    auto& task = AddTask<ShowUpgrades>("PowerUps");
    AddRecorded(1);
    GameObject& mask = Highlight("Mask");
    task.maskImg = &mask.transform();
    task.upgradeButton = powerOpen;
    task.closeButton = powerClose;
    task.lemonadeStandCanvas = standMenu;
    task.outline = &Highlight("Outline", &task.transform());
    // The stand menu and the open button start in the opposite state to the one expected, so the
    // checks below pass only if the task changes them.
    standMenu->SetActive(true);
    powerOpen->gameObject().SetActive(false);
    Start();
    EXPECT_FALSE(AnyMenuShown());
    EXPECT_FALSE(standMenu->activeSelf());
    EXPECT_TRUE(mask.activeSelf());
    EXPECT_TRUE(powerOpen->gameObject().activeSelf());
    EXPECT_TRUE(task.outline->activeSelf());
    EXPECT_TRUE(panel->activeSelf());

    powerOpen->onClick.Invoke();
    EXPECT_FALSE(task.outline->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(mask.activeSelf());
    // Longer than the 1 second delay, so an unchanged index shows that opening the menu did not
    // report completion.
    Advance(1.5f);
    EXPECT_EQ(Stored(), -99);
    EXPECT_TRUE(task.gameObject().activeSelf());

    powerClose->onClick.Invoke();
    EXPECT_FALSE(task.gameObject().activeSelf());
    Advance(1.05f);
    EXPECT_EQ(Stored(), 1);

    powerOpen->gameObject().SetActive(false);
    task.ActivateIfCompleted();
    EXPECT_TRUE(powerOpen->gameObject().activeSelf());
}

TEST_F(TaskKindTest, NextLevelTaskCompletesOnThePress) {
    auto& task = AddTask<ShowNextLevel>("NextLevel");
    GameObject& blur = Highlight("Blur");
    task.canvasBlur = &blur;
    task.nextLevelButton = nextOpen;
    task.lemonadeStandCanvas = standMenu;
    task.outline = &Highlight("Outline");
    standMenu->SetActive(true);
    Start();
    EXPECT_TRUE(blur.activeSelf());
    EXPECT_TRUE(task.outline->activeSelf());
    EXPECT_FALSE(standMenu->activeSelf());
    EXPECT_FALSE(AnyMenuShown());

    nextOpen->onClick.Invoke();
    EXPECT_FALSE(task.gameObject().activeSelf());
    EXPECT_FALSE(blur.activeSelf());
    EXPECT_FALSE(task.outline->activeSelf());
    Advance(1.05f);
    EXPECT_EQ(Stored(), 1);
    // This is the only task in the list, so advancing past it also ends the tutorial.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "All tasks completed!"));
}

}  // namespace
}  // namespace sk
