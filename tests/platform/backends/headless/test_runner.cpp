// The scenario runner on a scene of its own: targets through selectors, paths and
// reference chains into lists and records, the wording of failures, what stops a
// script, and what a launch carries over from the one before (data, journal, log,
// wall clock).
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/headless/ScriptRunner.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Culture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Journal.h"
#include "platform/scene/Prefs.h"
#include "platform/store/SqlitePrefsStore.h"

namespace sk {
namespace {

// A plain record without a component around it, used as a list element so that scripts can reach
// through an index, as in machinePoints.0.level. Reflect gives each member the name that scenes
// and scripts use for it.
struct ProbePoint {
    bool isUnlocked = false;
    int32_t level = 0;
    Ref<GameObject> box;
    template <class V>
    void Reflect(V& v) {
        v.Field("isUnlocked", isUnlocked);
        v.Field("level", level);
        v.Field("box", box);
    }
};

// The component that the scripts look at. Its fields are filled from the scene file, and its
// callbacks leave traces in the log, the journal and the preferences, so a script can tell which
// steps of a launch or quit have run.
class RunnerProbe : public Component {
    SK_TYPE(RunnerProbe)
public:
    std::string itemName;
    int32_t count = 0;
    std::vector<ProbePoint> machinePoints;
    std::vector<std::string> labels;
    Ref<GameObject> upgradeButton;
    // Burger and Fries point at each other, so following next twice from Burger comes back to
    // Burger.
    Ref<RunnerProbe> next;
    // What the probe saw of its engine at its last update.
    std::string now;
    std::string culture;

    // Called by name from a Button's onClick in the Ui scene, which is why Reflect also registers
    // it as a method.
    void Bump() { ++count; }
    void Start() override { Log::Info("probe " + itemName + " started"); }
    void Update() override {
        // Copied during an update, so a change of the clock shows up here after the next frame;
        // that is why the script runs "frames 1" after "clock advance".
        now = FormatIso8601(Engine::Current().clock().Now());
        culture = Engine::Current().culture().name();
    }
    void OnApplicationQuit() override {
        // The count lives in the preferences and outlasts the game. A launch that ends by quit
        // raises it by one, while one that is killed leaves it alone.
        Prefs::SetInt("quits." + itemName, Prefs::GetInt("quits." + itemName) + 1);
        Journal::Write("probe quit " + itemName);
    }

    template <class V>
    void Reflect(V& v) {
        Component::Reflect(v);
        // The order of these calls is the order in which the runner lists the fields when a script
        // asks for an unknown one. A test below compares that list word for word, so a new or
        // moved field must be changed there too.
        v.Field("itemName", itemName);
        v.Field("count", count);
        v.Field("machinePoints", machinePoints);
        v.Field("labels", labels);
        v.Field("upgradeButton", upgradeButton);
        v.Field("next", next);
        v.Field("now", now);
        v.Field("culture", culture);
        v.Method("Bump", &RunnerProbe::Bump);
    }
};

// Registration lets a scene file create the component from the text "RunnerProbe".
SK_REGISTER_COMPONENT(RunnerProbe, 0);

// Makes itself heard as its scene comes up, as a music source does.
class NoisyProbe : public Component {
    SK_TYPE(NoisyProbe)
public:
    // Awake and Start each write a line, so the test can see that the scene's own line precedes
    // both.
    void Awake() override { Journal::Write("noisy awake"); }
    void Start() override { Journal::Write("noisy start"); }
    template <class V>
    void Reflect(V&) {}
};

SK_REGISTER_COMPONENT(NoisyProbe, 0);

// Names are repeated on purpose. Two objects are called Twin and just the second has a probe; Box1
// exists under both Burger and Fries. There are three probes, in the order burger, fries, twin, so
// RunnerProbe#2 is fries and RunnerProbe#4 finds nothing. The twin probe sets no next, which gives
// the tests an empty reference.
const char* kProbeScene = R"({
  "objects": [
    { "name": "Burger", "components": [ {
        "type": "RunnerProbe", "itemName": "burger", "labels": ["hot", "fresh"],
        "upgradeButton": "Burger/Upgrade", "next": "Fries",
        "machinePoints": [
          { "isUnlocked": true, "level": 2, "box": "Burger/Box1" },
          { "isUnlocked": false, "level": 0, "box": "Burger/Box2" } ] } ],
      "children": [ { "name": "Box1" }, { "name": "Box2", "active": false }, { "name": "Upgrade" } ] },
    { "name": "Fries", "components": [ { "type": "RunnerProbe", "itemName": "fries", "next": "Burger" } ],
      "children": [ { "name": "Box1" } ] },
    { "name": "Twin" },
    { "name": "Twin", "components": [ { "type": "RunnerProbe", "itemName": "twin" } ] }
  ]
})";

// Gives each test a folder of its own with a small set of assets and a data directory. The options
// persist between calls of Run within one test, so a test may change them and run again.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "sk-runner-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable buffer. A failure
        // ends the setup before root_ is set.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        std::filesystem::create_directories(root_ / "assets" / "scenes");
        // The list gives scenes their index: Probe is 0 and is what launch opens, Empty is 1 and
        // is opened by "scene-index 1". Scenes written later by single tests are not in it and are
        // loaded by name.
        Write("assets/scenes/build.json", R"(["Probe", "Empty"])");
        Write("assets/scenes/Probe.json", kProbeScene);
        Write("assets/scenes/Empty.json", R"({"objects": []})");
        options_.assetsDir = root_ / "assets";
        // Kept the same for all runs of a test, so preferences saved by one run are there for the
        // next.
        options_.dataDir = root_ / "data";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void Write(const std::string& rel, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a runner opens it. It does not create folders; the parent must exist.
        std::ofstream(root_ / rel) << text;
    }

    // Clears both outputs and builds a new runner, so what a test reads afterwards comes from the
    // latest script alone. The runner is destroyed on return, before a test opens the store
    // itself.
    int Run(const std::string& script) {
        out_.str("");
        err_.str("");
        std::istringstream in(script);
        ScriptRunner runner(options_, out_, err_);
        return runner.Run(in);
    }
    // The runner's own messages, without the game's log lines.
    std::string Errors() const {
        std::istringstream in(err_.str());
        std::string line, result;
        while (std::getline(in, line))
            if (line.rfind("[", 0) != 0) result += line + "\n";
        return result;
    }

    std::filesystem::path root_;
    RunnerOptions options_;
    std::ostringstream out_, err_;
};

TEST_F(RunnerTest, TargetsReachThroughSelectorsPathsAndReferenceChains) {
    // One failed line ends the script, so the single result covers all of them. A # directly after
    // a name picks the N-th match, while one that begins a word starts a comment. The selector
    // value 2.0 matches the integer level 2, so numbers are compared by value and not by their
    // text.
    EXPECT_EQ(Run(R"(scene Probe
# selectors, the N-th match, paths
expect RunnerProbe RunnerProbe.itemName == "burger"
expect RunnerProbe#2 RunnerProbe.itemName == "fries"
expect RunnerProbe[itemName=twin] name == "Twin"
expect "RunnerProbe[itemName=fries]" RunnerProbe.count == 0   # quoted, trailing comment
expect Twin#2 RunnerProbe.itemName == "twin"
expect Burger/Box2 active == false
# into records and lists
expect Burger RunnerProbe.machinePoints.0.level == 2
expect Burger RunnerProbe.machinePoints.1.isUnlocked == false
expect Burger RunnerProbe.labels.1 == "fresh"
expect Burger RunnerProbe.labels contains "hot"
expect RunnerProbe[machinePoints.0.level=2.0] RunnerProbe.itemName == "burger"
expect Burger RunnerProbe.enabled == true
# through references: objects, components, list elements, chained
expect RunnerProbe[itemName=burger]->upgradeButton name == "Upgrade"
expect RunnerProbe[itemName=burger]->machinePoints.1.box activeInHierarchy == false
expect RunnerProbe[itemName=burger]->next RunnerProbe.itemName == "fries"
expect RunnerProbe[itemName=burger]->next->next->machinePoints.0.box name == "Box1"
expect Fries->RunnerProbe.next RunnerProbe.itemName == "burger"
get RunnerProbe[itemName=burger]->machinePoints.0.box position
)"),
              ScriptRunner::kOk)
        << err_.str();
    // Expectations that hold print nothing; the whole output is the answer to the one get.
    EXPECT_EQ(out_.str(), "[0.0,0.0,0.0]\n");
}

// Code 1 means that the script ran and an expectation did not hold; code 2 means that the line
// itself could not be carried out.
TEST_F(RunnerTest, FailuresNameTheLineTheExpectationAndWhatWasFound) {
    struct Case {
        const char* line;
        int code;
        const char* message;
    };
    // A null message stands for a wording that is not pinned; for those rows just the line number
    // in front is checked. "Twin" without a number takes the first one, which has no probe, while
    // "Twin#2" has a probe whose reference is empty, hence two different messages. The largest
    // frame count, 5184000, is 86400 seconds at 60 frames each.
    const Case cases[] = {
        {"expect RunnerProbe RunnerProbe.count == 3", 1,
         "line 2: expected RunnerProbe RunnerProbe.count == 3, found 0\n"},
        {"expect RunnerProbe[itemName=fries] RunnerProbe.count > 0", 1,
         "line 2: expected RunnerProbe[itemName=fries] RunnerProbe.count > 0, found 0\n"},
        {"expect Burger RunnerProbe.labels contains \"cold\"", 1,
         "line 2: expected Burger RunnerProbe.labels contains \"cold\", found "
         "[\"hot\",\"fresh\"]\n"},
        {"expect-pref missing == 1", 1, "line 2: expected pref missing == 1, found no such key\n"},
        {"expect-journal \"sound coins\"", 1,
         "line 2: expected the journal line \"sound coins\", found none among 1 lines:\n    scene "
         "Probe\n"},
        {"expect Nothing active == true", 2,
         "line 2: Nothing names nothing: no object at that path in the loaded scenes\n"},
        {"expect RunnerProbe[itemName=soup] active == true", 2,
         "line 2: RunnerProbe[itemName=soup] names nothing: no such RunnerProbe\n"},
        {"expect RunnerProbe#4 active == true", 2,
         "line 2: RunnerProbe#4 names nothing: no #4 RunnerProbe component, nor an object at that "
         "path\n"},
        {"expect Twin#2->RunnerProbe.next name == \"x\"", 2,
         "line 2: Twin#2->RunnerProbe.next names nothing: the reference is empty\n"},
        {"expect Twin->RunnerProbe.next name == \"x\"", 2,
         "line 2: Twin has no RunnerProbe component\n"},
        {"expect RunnerProbe RunnerProbe.cost == 1", 2,
         "line 2: RunnerProbe RunnerProbe.cost: RunnerProbe has no field cost (fields: itemName, "
         "count, "
         "machinePoints, labels, upgradeButton, next, now, culture)\n"},
        {"expect RunnerProbe RunnerProbe.machinePoints.5.level == 1", 2,
         "line 2: RunnerProbe RunnerProbe.machinePoints.5.level: machinePoints has no element 5 "
         "(it has 2)\n"},
        {"expect RunnerProbe RunnerProbe.count == three", 2, nullptr},
        {"expect RunnerProbe RunnerProbe.count ~ 3", 2,
         "line 2: unknown comparison ~ (one of == != < <= > >= contains)\n"},
        {"explode", 2, "line 2: unknown command explode\n"},
        {"frames", 2, "line 2: usage: frames N\n"},
        {"advance -1", 2,
         "line 2: advance SECONDS must be from 0 to 86400 seconds (a day), not -1\n"},
        {"advance 1e18", 2,
         "line 2: advance SECONDS must be from 0 to 86400 seconds (a day), not 1e18\n"},
        {"hold 86400.5", 2,
         "line 2: hold SECONDS must be from 0 to 86400 seconds (a day), not 86400.5\n"},
        {"advance nan", 2, "line 2: advance SECONDS must be a number, not \"nan\"\n"},
        {"frames 5184001", 2,
         "line 2: frames N must be an integer from 0 to 5184000, not \"5184001\"\n"},
        {"clock advance 1e300", 2,
         "line 2: clock advance 1e300 takes the clock out of the years 0 to 9999\n"},
        {"clock advance -1e11", 2,
         "line 2: clock advance -1e11 takes the clock out of the years 0 to 9999\n"},
        {"ads rewarded fill inf", 2, "line 2: the ad latency must be a number, not \"inf\"\n"},
        {"pref-set k int 2.5", 2, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(std::string("scene Probe\n") + c.line + "\npref-set after int 1\n"), c.code)
            << c.line;
        if (c.message)
            EXPECT_EQ(Errors(), c.message) << c.line;
        else
            EXPECT_EQ(Errors().rfind("line 2: ", 0), 0u) << Errors();
        // Nothing runs after the line that ended the script.
        SqlitePrefsStore store(options_.dataDir);
        EXPECT_FALSE(store.HasKey("after")) << c.line;
    }
}

// Short frames make a day of game more frames than a command may run.
TEST_F(RunnerTest, NoCommandRunsMoreThanADayOfFrames) {
    // 5184.01 s at 0.001 s a frame is 5184010 frames, ten over the limit, although it is under an
    // hour and a half of game time.
    options_.step = 0.001;
    EXPECT_EQ(Run("scene Probe\nadvance 5184.01\n"), ScriptRunner::kScriptError);
    EXPECT_EQ(Errors(),
              "line 2: advance 5184.01 takes 5.18401e+06 frames of 0.001 seconds, more than a day "
              "of frames (5184000)\n");
    // The other limit: 86401 frames are far below 5184000, but at one second each they last a
    // second longer than a day.
    options_.step = 1;
    EXPECT_EQ(Run("scene Probe\nframes 86401\n"), ScriptRunner::kScriptError);
    EXPECT_EQ(Errors(), "line 2: frames 86401 of 1 seconds run more than a day (86400 seconds)\n");
}

// A pref command's write is saved at once, or the command fails; a write that
// waits in memory would be lost with the runner's store.
TEST_F(RunnerTest, APrefWriteThatCannotBeSavedEndsTheScript) {
    // Creates the save file and the value that both failing writes must leave as it is.
    ASSERT_EQ(Run("pref-set k int 1\n"), ScriptRunner::kOk) << err_.str();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((options_.dataDir / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const char* line : {"pref-set k int 2", "pref-delete k"}) {
        EXPECT_EQ(Run(std::string("expect-pref k == 1\n") + line + "\n"),
                  ScriptRunner::kScriptError);
        EXPECT_EQ(Errors(),
                  "line 2: the preferences store failed: another program is using the "
                  "save file (" +
                      (options_.dataDir / "prefs.sqlite3").string() + ": database is locked)\n");
    }
    // Nothing was written in this transaction; ending it just frees the lock. The run after it
    // shows that neither the refused change nor the refused delete took effect later.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Run("expect-pref k == 1\n"), ScriptRunner::kOk) << err_.str();
}

// screenRect is the rect the event system hit-tests, in screen pixels from the
// bottom-left corner, so a click at its centre lands on the element.
TEST_F(RunnerTest, ScreenRectIsWhereTheElementTakesClicks) {
    // The HUD's rect is stretched over the whole canvas, and the button hangs from its top right
    // corner by anchor and pivot. The Image beside the Button gives it something to be hit on, and
    // each click raises the counter of a separate object.
    Write("assets/scenes/Ui.json", R"({"objects": [
      { "name": "Counter", "components": [ { "type": "RunnerProbe", "itemName": "clicks" } ] },
      { "name": "HUD", "components": [
          { "type": "Canvas", "screenMatchMode": "Expand" },
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
        "children": [ { "name": "Close", "components": [
          { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
            "anchoredPosition": [-20, -10], "sizeDelta": [80, 60] },
          { "type": "Image" },
          { "type": "Button", "onClick": [
              { "target": "Counter", "component": "RunnerProbe", "method": "Bump" } ] } ] } ] }
    ]})");
    options_.screenWidth = 1080;
    options_.screenHeight = 2340;
    // The canvas scales by 1.5 at this screen size, so 80 by 60 becomes 120 by 90. The offset of
    // -20, -10 becomes -30, -15: the right edge is 1080 - 30 = 1050 and the left 930, the top is
    // 2340 - 15 = 2325 and the bottom 2235. The centre is 990, 2280, which is where the script
    // presses.
    EXPECT_EQ(Run(R"(scene Ui
get HUD/Close screenRect
expect HUD/Close screenRect == {"x": 930, "y": 2235, "width": 120, "height": 90}
pointer-down 990 2280
pointer-up 990 2280
expect Counter RunnerProbe.count == 1
)"),
              ScriptRunner::kOk)
        << err_.str();
    // get prints 930.0 where the expectation above wrote 930; both are accepted as the same
    // number.
    EXPECT_EQ(out_.str(), "{\"x\":930.0,\"y\":2235.0,\"width\":120.0,\"height\":90.0}\n");

    EXPECT_EQ(Run("scene Ui\nget Counter screenRect\n"), ScriptRunner::kScriptError);
    EXPECT_EQ(Errors(),
              "line 2: Counter has no RectTransform, so no screenRect: it is not a UI element\n");
}

TEST_F(RunnerTest, CommandsThatNeedAGameSayNoneRuns) {
    // Each command is a script of its own with no scene or launch before it.
    for (const char* cmd :
         {"frames 1", "advance 1", "tap Burger", "click Burger", "get Burger name",
          "expect Burger name == \"Burger\"", "pointer-down 1 1", "hold 1", "quit", "ad-watch"}) {
        EXPECT_EQ(Run(cmd), ScriptRunner::kScriptError) << cmd;
        EXPECT_NE(Errors().find("none runs"), std::string::npos) << Errors();
    }
    // Conditions, the clock, the culture and the store need no game.
    EXPECT_EQ(
        Run("network none\nads rewarded nofill 2\nreview error\nclock advance 10\nculture de-DE\n"
            "pref-set k string \"a b\"\nexpect-pref k == \"a b\"\npref-get k\njournal\n"),
        ScriptRunner::kOk)
        << err_.str();
    // The one line comes from pref-get, which prints a string with its quotes. The journal command
    // finds no lines and prints nothing.
    EXPECT_EQ(out_.str(), "\"a b\"\n");
}

TEST_F(RunnerTest, LaunchesCarryDataJournalLogAndClockAcrossQuits) {
    // The clock starts at 08:00:00. Two seconds of play make 08:00:02 and the jump of 3600 makes
    // 09:00:02; the single frame after it is too short to show in whole seconds.
    options_.now = DateTime{2027, 3, 1, 8, 0, 0};
    options_.culture = "de-DE";
    // The quit count goes from 5 to 6 at the first quit and stays 6 when the third launch replaces
    // a running game. The journal and the stored data can be read after quit, with no game
    // running. The new clock time and culture are set between launches and seen by the next one.
    EXPECT_EQ(Run(R"(pref-set quits.burger int 5
launch
expect-journal "scene Probe"
expect-log info "probe burger started"
expect RunnerProbe RunnerProbe.culture == "de-DE"
expect RunnerProbe RunnerProbe.now == "2027-03-01T08:00:00"
advance 2
expect RunnerProbe RunnerProbe.now == "2027-03-01T08:00:02"
clock advance 3600
frames 1
expect RunnerProbe RunnerProbe.now == "2027-03-01T09:00:02"
quit
expect-pref quits.burger == 6
expect-journal "probe quit burger"
clock now 2027-03-02T08:00:00
culture en-US
launch
expect RunnerProbe RunnerProbe.culture == "en-US"
expect RunnerProbe RunnerProbe.now == "2027-03-02T08:00:00"
launch
expect-pref quits.burger == 6  # a launch while the game runs is a kill: no quit steps

scene-index 1
expect-journal "scene Empty"
journal-clear
expect-no-journal "scene Probe"
expect-no-log info "probe burger started"
quit
launch
journal
)"),
              ScriptRunner::kOk)
        << err_.str();
    // The journal was cleared after Empty came up, and that scene has no probe to write a line on
    // quit. What remains is the scene line of the last launch.
    EXPECT_EQ(out_.str(), "scene Probe\n");
}

TEST_F(RunnerTest, ASceneLineComesBeforeWhatItsObjectsDoAsTheyWake) {
    Write("assets/scenes/Noisy.json",
          R"({"objects": [{"name": "Horn", "components": [{"type": "NoisyProbe"}]}]})");
    // Loading Probe replaces Noisy and must add its own line alone, after the lines of the objects
    // that woke before it.
    EXPECT_EQ(Run("scene Noisy\nscene Probe\njournal\n"), ScriptRunner::kOk) << err_.str();
    EXPECT_EQ(out_.str(), "scene Noisy\nnoisy awake\nnoisy start\nscene Probe\n");
}

// Sets an environment variable for a scope, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may stop being
        // valid once setenv changes the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    // A variable that did not exist is removed again, since an empty value is not the same as
    // none.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Holds the pointer and not a copy, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(RunnerTest, WithoutADataDirectoryAFreshTemporaryOneIsUsedAndRemoved) {
    std::filesystem::path tmp = root_ / "tmp";
    std::filesystem::create_directories(tmp);
    // The command line takes the game's assets unless told otherwise.
    ScopedEnv tmpdir("TMPDIR", tmp.string());
    ScopedEnv assets("STALLKEEPER_ASSETS", options_.assetsDir.string());
    // The first line demands that coins is absent. If the second run found the data of the first,
    // it would fail there.
    Write("fresh.sim",
          "expect-no-pref coins\npref-set coins int 3\nlaunch\nexpect-pref coins == 3\n");
    std::string script = (root_ / "fresh.sim").string();
    std::vector<std::string> argv{"stallkeeper-sim", script};
    std::vector<char*> ptrs;
    // The pointers lead into the strings of argv, so that vector must not change while they are in
    // use.
    for (auto& a : argv) ptrs.push_back(a.data());
    testing::internal::CaptureStderr();
    int first = RunSimulator(int(ptrs.size()), ptrs.data());
    int second = RunSimulator(int(ptrs.size()), ptrs.data());  // starts fresh again
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, ScriptRunner::kOk) << log;
    EXPECT_EQ(second, ScriptRunner::kOk) << log;
    // Both runs made their data directory under this folder, so it is empty again if each removed
    // its own.
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
    // And it was made there: with no usable temporary folder the run cannot start.
    ScopedEnv broken("TMPDIR", script);
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunSimulator(int(ptrs.size()), ptrs.data()), ScriptRunner::kScriptError);
    // The text is not needed, but the capture must be ended: GoogleTest allows one capture of
    // stderr at a time.
    testing::internal::GetCapturedStderr();
}

TEST_F(RunnerTest, CommandLineRejectsBadOptions) {
    std::filesystem::path script = root_ / "ok.sim";
    Write("ok.sim", "culture en-US\n");
    // Rows with a bad option also name a valid script, so the option is the sole reason for the
    // refusal. The others have no script, an option without its value, two scripts, or a file that
    // does not exist. The steps cover zero, negative, infinite, far too small and too large.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--seed"},
        {"--seed", "-3", script.string()},
        {"--step", "0", script.string()},
        {"--step", "1e-300", script.string()},
        {"--step", "-0.5", script.string()},
        {"--step", "inf", script.string()},
        {"--step", "10.5", script.string()},
        {"--screen", "720", script.string()},
        {"--screen", "0x10", script.string()},
        {"--culture", "xx-XX", script.string()},
        {"--now", "tomorrow", script.string()},
        {"--fast", script.string()},
        {script.string(), script.string()},
        {(root_ / "missing.sim").string()},
    };
    for (const auto& args : bad) {
        // The first argument is the program's name, so the empty row still has one entry.
        std::vector<std::string> argv{"stallkeeper-sim"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> ptrs;
        for (auto& a : argv) ptrs.push_back(a.data());
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunSimulator(int(ptrs.size()), ptrs.data()), ScriptRunner::kScriptError)
            << testing::PrintToString(args);
        testing::internal::GetCapturedStderr();
    }
    // Written with an equals sign, while the other options take their value as the next argument;
    // both forms must work.
    std::string dataDir = "--data-dir=" + (root_ / "cli").string();
    std::vector<std::string> argv{"stallkeeper-sim",
                                  "--seed",
                                  "7",
                                  "--step",
                                  "0.02",
                                  "--screen",
                                  "1080x1920",
                                  "--culture",
                                  "fr-FR",
                                  "--now",
                                  "2027-01-01T10:00:00",
                                  dataDir,
                                  script.string()};
    std::vector<char*> ptrs;
    for (auto& a : argv) ptrs.push_back(a.data());
    // The script sets a culture and starts no game, so the result depends on the options being
    // accepted.
    EXPECT_EQ(RunSimulator(int(ptrs.size()), ptrs.data()), ScriptRunner::kOk);
}

}  // namespace
}  // namespace sk
