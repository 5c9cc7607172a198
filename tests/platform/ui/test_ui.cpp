// UI layout (screen rects), the pointer-to-click rules of the event system, click
// listeners, and the value clamps of images and sliders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Value.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "platform/ui/WorldAnchor.h"

namespace sk {

namespace {

// Points at a vector local to the running test, or is null when no trace is wanted. A test that
// sets it also clears it as its last step, because the vector dies with the test.
std::vector<std::string>* clickTrace = nullptr;

// Reaches its Hit method by two routes: by name, through the reflection entry, for calls authored
// as data, and by member pointer, for listeners added in code. Both leave the same kind of mark in
// the trace.
class UiClickProbe : public Component {
    SK_TYPE(UiClickProbe)
public:
    void Hit() {
        // The object's name is the prefix, so a trace tells which receiver was called, for example
        // "Receiver.Hit" or "Target.Hit".
        if (clickTrace) clickTrace->push_back(name() + ".Hit");
    }
    template <class V>
    void Reflect(V& v) {
        // Authored calls find the method by this string, so it has to match the "Hit" used in
        // persistentCalls and in the scene JSON.
        v.Method("Hit", &UiClickProbe::Hit);
    }
};
SK_REGISTER_COMPONENT(UiClickProbe, 0);

constexpr float kStep = 1.0f / 60;

// Creates the canvas as a root object with no parent. The tests construct an Engine before calling
// this.
GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject& go = GameObject::Create(name);
    go.AddComponent<Canvas>().sortingOrder = sortingOrder;
    go.AddComponent<RectTransform>();
    return go;
}

// A UI element with a RectTransform at anchoredPosition/size on a centred anchor.
RectTransform& MakeRect(GameObject& go, Vector2 position, Vector2 size) {
    // Anchors and pivot are left at their defaults, which are the centre. Tests that want another
    // corner set them on the returned reference afterwards.
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

Image& MakeImage(const std::string& name, Transform& parent, Vector2 position = {},
                 Vector2 size = {100, 100}) {
    GameObject& go = GameObject::Create(name, &parent);
    MakeRect(go, position, size);
    return go.AddComponent<Image>();
}

// Wires targetGraphic by hand to the Image on the same object, so tests can later switch off the
// graphic through the button.
Button& MakeButton(const std::string& name, Transform& parent, Vector2 position = {},
                   Vector2 size = {100, 100}) {
    Image& image = MakeImage(name, parent, position, size);
    auto& button = image.gameObject().AddComponent<Button>();
    button.targetGraphic = &image;
    return button;
}

// Allows a thousandth of a pixel for float rounding. The checks are EXPECT rather than ASSERT, so
// one bad rectangle reports all its wrong sides, with the label naming the case.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << label;
    EXPECT_NEAR(actual.width, expected.width, 1e-3) << label;
    EXPECT_NEAR(actual.height, expected.height, 1e-3) << label;
}

}  // namespace

// ---- layout -----------------------------------------------------------------------

TEST(RectTransformTest, ScreenRectFromAnchorsPivotScaleAndCanvasScaling) {
    // Positions and sizes are in reference units, expected in screen pixels with the origin at the
    // bottom left and y upward. On stretched anchors the size is added to the anchor span: 720 -
    // 20 gives 700 wide and 1280 - 40 gives 1240 high, centred at x 10, y 20. On a double-size
    // screen everything doubles: centre 720 + 10 * 2 = 740, less half of 200, gives x 640.
    struct Case {
        const char* label;
        int screenW, screenH;
        float match;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Vector2 scale;
        Rect expected;
    };
    const Vector2 c{0.5f, 0.5f};
    // At 1440 x 1280 the width is 2 times the reference and the height 1 times. Blending the two
    // halfway in log space gives 2^0.5 * 1^0.5, about 1.414, where a plain average would give 1.5.
    const float kSqrt2 = std::sqrt(2.0f);
    // clang-format off
    const Case cases[] = {
        // label                                  screen    match anchorMin anchorMax pivot   position  size        scale      expected
        {"centred default",                     720, 1280, 0.5f, c,      c,      c,      {},       {100, 100}, {1, 1},    {310, 590, 100, 100}},
        {"bottom-left corner",                  720, 1280, 0.5f, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60},   {1, 1},    {10, 20, 50, 60}},
        {"top-right, pivot at its corner",      720, 1280, 0.5f, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1, 1},   {610, 1220, 100, 50}},
        {"stretched with margins",              720, 1280, 0.5f, {0, 0}, {1, 1}, c,      {},       {-20, -40}, {1, 1},    {10, 20, 700, 1240}},
        {"scaled about a centred pivot",        720, 1280, 0.5f, c,      c,      c,      {},       {100, 100}, {2, 0.5f}, {260, 615, 200, 50}},
        {"scaled about a corner pivot",         720, 1280, 0.5f, {0, 0}, {0, 0}, {0, 0}, {},       {100, 100}, {2, 2},    {0, 0, 200, 200}},
        {"scale zero collapses to the pivot",   720, 1280, 0.5f, c,      c,      c,      {},       {100, 100}, {0, 0},    {360, 640, 0, 0}},
        {"double-size screen",                 1440, 2560, 0.5f, c,      c,      c,      {10, 0},  {100, 100}, {1, 1},    {640, 1180, 200, 200}},
        {"wide screen, match width",           1440, 1280, 0.0f, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}, {1, 1},    {20, 20, 200, 200}},
        {"wide screen, match height",          1440, 1280, 1.0f, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100, 100}, {1, 1},    {10, 10, 100, 100}},
        {"wide screen, halfway in log space",  1440, 1280, 0.5f, {0, 0}, {0, 0}, {0, 0}, {},       {100, 100}, {1, 1},    {0, 0, 100 * kSqrt2, 100 * kSqrt2}},
    };
    // clang-format on
    for (const Case& k : cases) {
        // A new Engine for each row keeps the objects of one case out of the next.
        Engine engine;
        Screen::SetSize(k.screenW, k.screenH);
        GameObject& canvas = MakeCanvas("Canvas");
        canvas.GetComponent<Canvas>()->matchWidthOrHeight = k.match;
        GameObject& go = GameObject::Create("Element", &canvas.transform());
        RectTransform& rt = MakeRect(go, k.position, k.size);
        rt.anchorMin = k.anchorMin;
        rt.anchorMax = k.anchorMax;
        rt.pivot = k.pivot;
        // Scaling works about the pivot. With a centred pivot, 100 units at x scale 2 become 200,
        // so x is 360 - 100 = 260; at y scale 0.5 they become 50, so y is 640 - 25 = 615.
        go.transform().localScale = {k.scale.x, k.scale.y, 1};
        ExpectRect(rt.GetScreenRect(), k.expected, k.label);
        // The canvas's own rectangle is the whole screen in pixels, whatever the match value or
        // the scale it leads to.
        ExpectRect(canvas.GetComponent<RectTransform>()->GetScreenRect(),
                   {0, 0, float(k.screenW), float(k.screenH)}, std::string(k.label) + " (canvas)");
    }
}

TEST(RectTransformTest, ChildrenLayOutInTheParentAndFollowItsScale) {
    // No screen size is set here, so the expected numbers rest on a 720 x 1280 screen and a canvas
    // scale of 1.
    Engine engine;
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = GameObject::Create("Panel", &canvas.transform());
    RectTransform& panelRect = MakeRect(panel, {}, {400, 200});  // (160, 540) to (560, 740)
    GameObject& child = GameObject::Create("Child", &panel.transform());
    RectTransform& childRect = MakeRect(child, {0, 0}, {50, 50});
    childRect.anchorMin = childRect.anchorMax = {1, 1};
    // With anchor and pivot both at (1, 1), the child's top-right corner sits on the panel's at
    // (560, 740). Taking off its 50 units gives (510, 690).
    childRect.pivot = {1, 1};
    ExpectRect(childRect.GetScreenRect(), {510, 690, 50, 50}, "in the top-right corner");

    // A plain object between two UI objects does not break the chain.
    GameObject& group = GameObject::Create("Group", &panel.transform());
    GameObject& stretched = GameObject::Create("Stretched", &group.transform());
    // A zero size on fully stretched anchors means exactly the parent's rectangle, so the check
    // shows which ancestor was used as the parent.
    RectTransform& stretchedRect = MakeRect(stretched, {}, {0, 0});
    stretchedRect.anchorMin = {0, 0};
    stretchedRect.anchorMax = {1, 1};
    ExpectRect(stretchedRect.GetScreenRect(), panelRect.GetScreenRect(), "stretched over panel");

    // A pop tween scales the panel's Transform: everything inside shrinks toward the
    // panel's pivot.
    panel.transform().localScale = {0.5f, 0.5f, 1};
    // No frame runs between the scale change and this read, so the rectangle has to come from the
    // current transforms rather than from a layout done earlier.
    ExpectRect(panelRect.GetScreenRect(), {260, 590, 200, 100}, "scaled panel");
    // The panel's top-right corner is now at (460, 690) and the child is 25 wide and high, which
    // puts it at (435, 665).
    ExpectRect(childRect.GetScreenRect(), {435, 665, 25, 25}, "child of scaled panel");
}

// Expand scales the reference area to fit the screen whole: the width decides on
// screens taller than the reference, the height on wider ones. An element held to a
// corner stays inside the screen at its scaled distance, and text scales with it.
TEST(CanvasTest, ExpandKeepsTheReferenceAreaOnEveryScreen) {
    struct Case {
        int w, h;
        // The smaller of w / 720 and h / 1280. For 1080 x 2340 these are 1.5 and about 1.83, so
        // 1.5; for 768 x 1024 they are about 1.07 and 0.8, so 0.8.
        float scale;
    };
    for (const Case& k : {Case{720, 1280, 1}, Case{1080, 2340, 1.5f}, Case{768, 1024, 0.8f},
                          Case{1920, 1080, 0.84375f}, Case{400, 800, 400.0f / 720}}) {
        SCOPED_TRACE(testing::Message() << k.w << "x" << k.h);
        Engine engine;
        Screen::SetSize(k.w, k.h);
        GameObject& canvas = MakeCanvas("Canvas");
        canvas.GetComponent<Canvas>()->screenMatchMode = ScreenMatchMode::Expand;
        EXPECT_NEAR(canvas.GetComponent<Canvas>()->scaleFactor(), k.scale, 1e-5);
        GameObject& go = GameObject::Create("Close", &canvas.transform());
        RectTransform& rt = MakeRect(go, {-20, -20}, {80, 80});
        rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
        float s = k.scale;
        // The far edge of the element lies 20 + 80 = 100 units from the corner. At 1080 x 2340
        // that is 150 pixels, so it starts at (930, 2190) and is 120 wide and high.
        ExpectRect(rt.GetScreenRect(), {k.w - 100 * s, k.h - 100 * s, 80 * s, 80 * s}, "corner");
        // The whole reference area fits.
        RectTransform& all =
            MakeRect(GameObject::Create("All", &canvas.transform()), {}, {720, 1280});
        Rect a = all.GetScreenRect();
        // On the axis that decides the scale, the reference area runs from edge to edge of the
        // screen, so rounding may push it over by a hair; hence the small margin on each side.
        EXPECT_TRUE(a.x >= -1e-3 && a.y >= -1e-3 && a.xMax() <= k.w + 1e-3 &&
                    a.yMax() <= k.h + 1e-3);
        Text& text = go.AddComponent<Text>();
        text.fontSize = 26;
        EXPECT_NEAR(text.PixelSize(), 26 * s, 1e-4);
        go.transform().localScale = {1, 0.5f, 1};
        // Only the y scale is halved and x stays at 1, yet the text size halves in full, from 26
        // to 13 units before canvas scaling. Text therefore follows the vertical scale.
        EXPECT_NEAR(text.PixelSize(), 13 * s, 1e-4);
    }
}

// A safe area on a canvas insets what it anchors; an element with its own safe area
// is laid out in it wherever it sits, while a full-screen overlay stays whole.
TEST(RectTransformTest, SafeAreaInsetsAnchoredElements) {
    Engine engine;
    Screen::SetSize(1000, 2000);
    // The order is left, bottom, right, top. That leaves 1000 - 10 - 20 = 970 by 2000 - 40 - 100 =
    // 1860 pixels, starting at (10, 40).
    Screen::SetSafeAreaInsets({10, 40, 20, 100});
    GameObject& hud = MakeCanvas("Hud");
    // Matching the reference to the screen makes the canvas scale 1, so units and pixels are the
    // same in the numbers below.
    hud.GetComponent<Canvas>()->referenceResolution = {1000, 2000};
    hud.AddComponent<SafeArea>();
    GameObject& coins = GameObject::Create("Coins", &hud.transform());
    RectTransform& coinsRect = MakeRect(coins, {0, 0}, {100, 50});
    coinsRect.anchorMin = coinsRect.anchorMax = coinsRect.pivot = {0, 1};
    // The top edge is lowered by the top inset: 2000 - 100 - 50 = 1850.
    ExpectRect(coinsRect.GetScreenRect(), {10, 1850, 100, 50}, "top-left in the safe area");
    RectTransform& fill = MakeRect(GameObject::Create("Fill", &hud.transform()), {}, {0, 0});
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    ExpectRect(fill.GetScreenRect(), {10, 40, 970, 1860}, "stretched over the safe area");

    GameObject& overlay = MakeCanvas("Overlay");
    overlay.GetComponent<Canvas>()->referenceResolution = {1000, 2000};
    RectTransform& dim = MakeRect(GameObject::Create("Dim", &overlay.transform()), {}, {0, 0});
    dim.anchorMin = {0, 0};
    dim.anchorMax = {1, 1};
    ExpectRect(dim.GetScreenRect(), {0, 0, 1000, 2000}, "a full-screen overlay");
    GameObject& task = GameObject::Create("Task", &dim.transform());
    // The parent fills the whole screen, so without this component the element would sit at the
    // screen's own corner instead of over the coins.
    task.AddComponent<SafeArea>();
    RectTransform& outline = MakeRect(task, {0, 0}, {100, 50});
    outline.anchorMin = outline.anchorMax = outline.pivot = {0, 1};
    ExpectRect(outline.GetScreenRect(), coinsRect.GetScreenRect(), "on the coins");

    // Insets that leave no room are held within the screen; negative ones read as 0.
    Screen::SetSafeAreaInsets({-5, 1500, std::numeric_limits<float>::quiet_NaN(), 1500});
    ScreenInsets held = Screen::safeAreaInsets();
    EXPECT_EQ(held.left, 0);
    EXPECT_EQ(held.right, 0);
    // The screen is 2000 high and one pixel is kept free, so the two insets share 1999. Equal
    // requests of 1500 are cut to 999.5 each.
    EXPECT_NEAR(held.bottom + held.top, 1999, 1e-3);
    EXPECT_NEAR(held.bottom, held.top, 1e-3);
    // The insets are not set again, so the new height alone must tighten them: (600 - 1) / 2 =
    // 299.5.
    Screen::SetSize(800, 600);
    EXPECT_NEAR(Screen::safeAreaInsets().bottom, 299.5f, 1e-3) << "held within the new size";
}

// A vertical layout group stacks the active children in order, each at its own size,
// and closes up when one is hidden; the children's own anchors do not count.
TEST(VerticalLayoutGroupTest, StacksActiveChildrenAndClosesUp) {
    Engine engine;
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& list = GameObject::Create("List", &canvas.transform());
    MakeRect(list, {}, {400, 600});  // (160, 340) to (560, 940)
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    // The paddings all differ, so swapping two sides would show. They narrow the list to x 190 to
    // 520 and y 360 to 930.
    group.paddingTop = 10;
    group.paddingBottom = 20;
    group.paddingLeft = 30;
    group.paddingRight = 40;
    group.spacing = 5;
    std::vector<RectTransform*> cards;
    for (float width : {300.0f, 200.0f, 100.0f}) {
        GameObject& card = GameObject::Create("Card", &list.transform());
        // The odd position and the corner anchors set below would throw the cards far off the
        // stack if the group took them into account. They come into play only at the end, when it
        // is switched off.
        RectTransform& rt = MakeRect(card, {123, -456}, {width, 100});
        rt.anchorMin = {0, 1};
        rt.anchorMax = {0, 1};
        cards.push_back(&rt);
    }
    GameObject::Create("NotLaidOut", &list.transform());  // no RectTransform: no room

    // Centred between the paddings, 190 to 520.
    ExpectRect(cards[0]->GetScreenRect(), {355 - 150, 830, 300, 100}, "first");
    ExpectRect(cards[1]->GetScreenRect(), {355 - 100, 725, 200, 100}, "second");
    ExpectRect(cards[2]->GetScreenRect(), {355 - 50, 620, 100, 100}, "third");

    // The hidden card gives up its spacing as well as its height, so the third card moves up by
    // 105, into the second one's place.
    cards[1]->gameObject().SetActive(false);
    ExpectRect(cards[2]->GetScreenRect(), {355 - 50, 725, 100, 100}, "closes up");

    group.childAlignment = TextAnchor::LowerRight;
    // Packing at the bottom keeps the order from top to bottom: the last card rests on 340 + 20 =
    // 360 and the first sits above it at 360 + 100 + 5 = 465. Right edges line up at 520.
    ExpectRect(cards[2]->GetScreenRect(), {520 - 100, 360, 100, 100}, "packed at the bottom");
    ExpectRect(cards[0]->GetScreenRect(), {520 - 300, 465, 300, 100}, "above it");
    group.childAlignment = TextAnchor::MiddleLeft;
    // 205 units of stack centred between 360 and 930.
    ExpectRect(cards[0]->GetScreenRect(), {190, 645 + 102.5f - 100, 300, 100}, "centred");

    // Switched off, the group leaves the children to their anchors.
    group.SetEnabled(false);
    // The top-left anchor is at (160, 940). Adding the position and taking off half the size gives
    // (133, 434).
    ExpectRect(cards[0]->GetScreenRect(), {160 + 123 - 150, 940 - 456 - 50, 300, 100},
               "own anchors");
}

// A world anchor keeps an element over its target as the camera sees it, offset in
// world units and then by its anchored position; without a point to pin to, the
// element keeps its authored anchors.
TEST(WorldAnchorTest, PinsAnElementToAWorldPointThroughTheMainCamera) {
    Engine engine;
    GameObject& cameraObject = GameObject::Create("Camera");
    // The tag makes this the main camera, the one the anchor projects through; nothing links the
    // two objects directly.
    cameraObject.tag = "MainCamera";
    Camera& camera = cameraObject.AddComponent<Camera>();
    GameObject& stand = GameObject::Create("Stand");
    stand.transform().localPosition = {1, 0, 10};

    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& label = GameObject::Create("Label", &canvas.transform());
    RectTransform& rt = MakeRect(label, {0, 30}, {100, 40});
    // The pivot at the bottom centre puts that point of the label on the projected spot, which is
    // why the expected rectangle takes off half the width but none of the height.
    rt.pivot = {0.5f, 0};
    auto& pin = label.AddComponent<WorldAnchor>();
    pin.target = &stand.transform();
    pin.offset = {0, 2, 0};

    // Works out the expectation from the camera's current state on each call, so it holds after
    // the camera moves. The 30 is the anchored position, added in screen pixels because the canvas
    // scale is 1.
    auto expectOver = [&](const char* label) {
        Vector3 p = camera.WorldToScreenPoint(stand.transform().position() + pin.offset);
        ExpectRect(rt.GetScreenRect(), {p.x - 50, p.y + 30, 100, 40}, label);
    };
    expectOver("over the stand");
    cameraObject.transform().localPosition = {0, 3, 2};
    expectOver("after the camera moved");

    // The place the label takes by its own centred anchors: 360 - 50 = 310 and 640 + 30 = 670.
    const Rect authored{310, 670, 100, 40};
    // The camera now stands at z 2 and looks along positive z, so a target at z -5 lies behind it.
    stand.transform().localPosition = {0, 0, -5};
    ExpectRect(rt.GetScreenRect(), authored, "behind the camera");
    // Back in view, so that the missing camera is the only reason left for the fallback. The
    // camera is likewise restored before the target is cleared.
    stand.transform().localPosition = {1, 0, 10};
    camera.SetEnabled(false);
    ExpectRect(rt.GetScreenRect(), authored, "no main camera");
    camera.SetEnabled(true);
    pin.target = nullptr;
    ExpectRect(rt.GetScreenRect(), authored, "no target");
}

// ---- clicks -----------------------------------------------------------------------

class UIClickTest : public ::testing::Test {
protected:
    void SetUp() override { Log::AddSink(&logs); }
    // The log holds a plain pointer to a member of this fixture, so it has to be taken off before
    // the fixture is destroyed.
    void TearDown() override { Log::RemoveSink(&logs); }

    // Setting the pointer only feeds the input; the frame that follows lets the event system act
    // on it. Each helper therefore costs one frame.
    static void Press(Vector2 p) {
        Engine::Current().Module<InputModule>().SetPointer(true, p);
        Engine::Current().Frame(kStep);
    }
    static void Release(Vector2 p) {
        Engine::Current().Module<InputModule>().SetPointer(false, p);
        Engine::Current().Frame(kStep);
    }
    static void Tap(Vector2 p) {
        Press(p);
        Release(p);
    }
    // Returns a reference that stays valid while more counters are added, because push_back on a
    // deque does not move its elements; a vector could. Tests may also write through it to start
    // again from zero.
    int& Counter(Button& b) {
        counts.push_back(0);
        size_t i = counts.size() - 1;
        b.onClick.AddListener([this, i] { ++counts[i]; });
        return counts[i];
    }

    // Members are built in the order they are declared, and the canvas below is created by its
    // initialiser, so the engine has to come first.
    Engine engine;
    CapturingLogSink logs;
    std::deque<int> counts;
    GameObject& canvas = MakeCanvas("Canvas");
    const Vector2 centre{360, 640};
};

TEST_F(UIClickTest, TapOverAButtonClicksItOnceAndOnlyThere) {
    Button& button = MakeButton("Play", canvas.transform());
    int& clicks = Counter(button);
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    Tap({10, 10});
    EXPECT_EQ(clicks, 1);
    // A press and release fed between two frames still make one click.
    engine.Module<InputModule>().SetPointer(true, centre);
    // Both changes arrive before any frame, so input that kept only the latest state would lose
    // the press. The count is read after two frames, which leaves open in which of them the click
    // falls.
    engine.Module<InputModule>().SetPointer(false, centre);
    engine.Frame(kStep);
    engine.Frame(kStep);
    EXPECT_EQ(clicks, 2);
    // A label on the button hits, and the click goes to the button it sits on.
    GameObject& label = GameObject::Create("Label", &button.transform());
    MakeRect(label, {}, {80, 40});
    label.AddComponent<Text>().text = "Play";
    // The hit test reports the topmost graphic, the label. Finding the button that owns it is a
    // separate step, checked by the tap below.
    EXPECT_EQ(engine.Module<UIEventSystem>().RaycastTop(centre), &label);
    Tap(centre);
    EXPECT_EQ(clicks, 3);
}

TEST_F(UIClickTest, CoveredHiddenOrNonInteractableButtonsDoNotClick) {
    // "Top" comes before "Main" in the scene; only its sorting order can lift it.
    GameObject& top = MakeCanvas("Top");
    MakeImage("Overlay", top.transform(), {}, {720, 1280});
    GameObject& main = MakeCanvas("Main");
    Button& button = MakeButton("Buy", main.transform());
    int& clicks = Counter(button);
    auto& events = engine.Module<UIEventSystem>();
    // Both canvases have order 0, so the later one in the scene wins.
    EXPECT_EQ(events.RaycastTop(centre), &button.gameObject()) << "same order: scene order";
    top.SetActive(false);

    // Each row blocks the click and then takes the block away again, so a row can rely on the
    // button being clickable when it begins.
    struct Case {
        const char* label;
        std::function<void()> apply, undo;
    };
    // Filled in by one row's apply and used by the same row's undo, so it is captured by reference
    // and must outlive the table.
    Image* cover = nullptr;
    const Case cases[] = {
        {"not interactable", [&] { button.interactable = false; },
         [&] { button.interactable = true; }},
        {"button disabled", [&] { button.SetEnabled(false); }, [&] { button.SetEnabled(true); }},
        {"object hidden", [&] { button.gameObject().SetActive(false); },
         [&] { button.gameObject().SetActive(true); }},
        {"canvas disabled", [&] { main.GetComponent<Canvas>()->SetEnabled(false); },
         [&] { main.GetComponent<Canvas>()->SetEnabled(true); }},
        {"image disabled (nothing to hit)", [&] { button.targetGraphic->SetEnabled(false); },
         [&] { button.targetGraphic->SetEnabled(true); }},
        {"scaled to nothing (a closed pop)",
         [&] { button.transform().localScale = {0, 0, 0}; },
         [&] { button.transform().localScale = {1, 1, 1}; }},
        {"covered by a later plain image",
         [&] {
             // Shifted by 20, it spans x 330 to 430 and still covers the tap point at 360.
             cover = &MakeImage("Cover", main.transform(), {20, 0}, {100, 100});
         },
         [&] { cover->gameObject().SetActive(false); }},
        {"covered by an earlier canvas sorted above",
         [&] {
             // Undo leaves the order at 1 and only hides the canvas, which is enough because an
             // inactive canvas takes no hits.
             top.GetComponent<Canvas>()->sortingOrder = 1;
             top.SetActive(true);
         },
         [&] { top.SetActive(false); }},
    };
    for (const Case& k : cases) {
        k.apply();
        Tap(centre);
        EXPECT_EQ(clicks, 0) << k.label;
        k.undo();
        // The second tap proves that the block was the reason for the missing click and that
        // nothing stays stuck after it.
        Tap(centre);
        EXPECT_EQ(clicks, 1) << k.label << " (undone)";
        clicks = 0;
    }

    // A graphic that takes no hits does not shield what lies below it.
    Image& glass = MakeImage("Glass", main.transform());
    glass.raycastTarget = false;
    EXPECT_EQ(events.RaycastTop(centre), &button.gameObject());
    Tap(centre);
    EXPECT_EQ(clicks, 1);

    // A canvas sorted below draws under, even when it comes later in the scene.
    GameObject& under = MakeCanvas("Under", -1);
    MakeImage("Backdrop", under.transform(), {}, {720, 1280});
    EXPECT_EQ(events.RaycastTop(centre), &button.gameObject());
    // The button spans (310, 590) to (410, 690), so at this point only the backdrop is left to
    // hit.
    EXPECT_EQ(events.RaycastTop({5, 5})->name, "Backdrop");
}

TEST_F(UIClickTest, ReleaseMustBeOverTheSameStillClickableButton) {
    Button& left = MakeButton("Left", canvas.transform(), {-150, 0});
    Button& right = MakeButton("Right", canvas.transform(), {150, 0});
    int& leftClicks = Counter(left);
    int& rightClicks = Counter(right);
    // The centres of the two buttons: 360 - 150 and 360 + 150.
    const Vector2 leftPoint{210, 640}, rightPoint{510, 640};

    Press(leftPoint);
    EXPECT_EQ(engine.Module<UIEventSystem>().pressedButton(), &left);
    Release(rightPoint);
    // Crossed the other way too, so neither the pressed button nor the one under the release is
    // clicked on its own account.
    Press(rightPoint);
    Release(leftPoint);
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(rightClicks, 0);

    // Dragging off and back before the release still clicks.
    Press(leftPoint);
    // Still pressed, only moved, so this is a drag and not a new press.
    engine.Module<InputModule>().SetPointer(true, rightPoint);
    engine.Frame(kStep);
    Release(leftPoint);
    EXPECT_EQ(leftClicks, 1);

    // Turned non-interactable while held: no click; a press on empty space, none.
    Press(leftPoint);
    left.interactable = false;
    Release(leftPoint);
    // Restored before the next try, so the press on empty space is the only thing that can stop
    // that click.
    left.interactable = true;
    Press({360, 100});
    Release(leftPoint);
    EXPECT_EQ(leftClicks, 1);

    // The button under a press is the nearest one up the hierarchy: a disabled inner
    // button swallows the press rather than passing it to the outer one.
    Button& inner = MakeButton("Inner", left.transform(), {}, {40, 40});
    inner.interactable = false;
    Tap(leftPoint);
    EXPECT_EQ(leftClicks, 1);
}

TEST_F(UIClickTest, AuthoredCallsRunFirstAndAFaultStopsNoOtherListener) {
    std::vector<std::string> steps;
    clickTrace = &steps;
    Button& button = MakeButton("Go", canvas.transform());
    GameObject& receiver = GameObject::Create("Receiver");
    receiver.AddComponent<UiClickProbe>();
    GameObject& gone = GameObject::Create("Gone");
    gone.AddComponent<UiClickProbe>();
    // Each entry names a target object, a component type and a method registered for reflection.
    // One target is destroyed before the tap, to show that a dead entry does not stop what comes
    // after it.
    button.onClick.persistentCalls = {{&receiver, "UiClickProbe", "Hit"},
                                      {&gone, "UiClickProbe", "Hit"}};
    Destroy(gone);
    engine.Frame(kStep);

    button.onClick.AddListener([&] {
        steps.push_back("first");
        throw std::runtime_error("listener fault");
    });
    auto second = button.onClick.AddListener([&] { steps.push_back("second"); });
    auto& probe = *receiver.GetComponent<UiClickProbe>();
    button.onClick.AddListener(&probe, &UiClickProbe::Hit);

    Tap(centre);
    // Authored calls come first, then listeners in the order they were added. The destroyed target
    // leaves no mark, and the exception from "first" does not keep the later two from running.
    EXPECT_EQ(steps, (std::vector<std::string>{"Receiver.Hit", "first", "second", "Receiver.Hit"}));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "listener fault (in onClick)"));
    EXPECT_EQ(std::count_if(logs.entries.begin(), logs.entries.end(),
                            [](const LogEntry& e) { return e.level == LogLevel::Error; }),
              2);  // the destroyed target and the throwing listener

    steps.clear();
    button.onClick.RemoveListener(second);
    Destroy(receiver);  // the member listener now reports instead of crashing
    engine.Frame(kStep);
    Tap(centre);
    // Both authored targets are gone by now, the "second" listener was removed through its handle,
    // and the member listener has lost its object, which leaves only "first".
    EXPECT_EQ(steps, (std::vector<std::string>{"first"}));

    steps.clear();
    button.onClick.RemoveAllListeners();
    EXPECT_EQ(button.onClick.listenerCount(), 0u);
    // Clearing listeners drops only those added in code; authored calls stay, even when their
    // targets are destroyed.
    EXPECT_EQ(button.onClick.persistentCalls.size(), 2u);
    clickTrace = nullptr;
}

TEST_F(UIClickTest, AuthoredSceneBindsClicksAndClampsFill) {
    std::vector<std::string> steps;
    clickTrace = &steps;
    Value scene = Value::Parse(R"({"objects": [
      {"name": "Hud", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
       "children": [
         {"name": "Bar", "components": [{"type": "RectTransform"},
                                        {"type": "Image", "fillAmount": 3.5}]},
         {"name": "Ok", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [200, 80]},
            {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Target", "component": "UiClickProbe",
                                            "method": "Hit"}]}]}]},
      {"name": "Target", "components": [{"type": "UiClickProbe"}]}]})");
    SceneLoader loader(engine.assets());
    // The loaded objects are handed to the scene that is already active, where the lookups by path
    // and the click routing find them.
    engine.Adopt(*engine.activeScene(), loader.LoadSceneValue(scene, "ui-test"));
    engine.Frame(kStep);

    Image& bar = *GameObject::Find("Hud/Bar")->GetComponent<Image>();
    // Kept in a named variable so the list outlives the slot pointer looked up in it.
    auto fields = bar.Fields();
    const FieldSlot* fill = bar.FindField(fields, "fillAmount");
    ASSERT_NE(fill, nullptr);
    // Reads the stored field itself rather than fillAmount(), so a clamp made only in the getter
    // would not pass.
    EXPECT_EQ(fill->ops->toValue(fill->ptr), Value(1.0));  // clamped when it woke
    // The button's centre is at y 640 + 300 = 940.
    Tap({360, 940});
    EXPECT_EQ(steps, (std::vector<std::string>{"Target.Hit"}));
    clickTrace = nullptr;
}

// ---- values -----------------------------------------------------------------------

TEST(UIValueTest, FillAmountAndSliderValueStayInRange) {
    Engine engine;
    GameObject& go = GameObject::Create("Bar");
    Image& image = go.AddComponent<Image>();
    // NaN needs its own row because comparisons with it are false, so a plain pair of range checks
    // would let it through.
    for (auto [in, out] : std::vector<std::pair<float, float>>{
             {0.25f, 0.25f}, {-1, 0}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}}) {
        image.SetFillAmount(in);
        EXPECT_FLOAT_EQ(image.fillAmount(), out) << in;
    }

    GameObject& fill = GameObject::Create("Fill");
    auto& fillRect = fill.AddComponent<RectTransform>();
    fillRect.anchorMin = {0, 0};
    Slider& slider = go.AddComponent<Slider>();
    slider.minValue = 1;
    slider.maxValue = 5;
    slider.fillRect = &fillRect;
    for (auto [in, out] : std::vector<std::pair<float, float>>{{3, 3}, {7, 5}, {-2, 1}}) {
        slider.SetValue(in);
        EXPECT_FLOAT_EQ(slider.value(), out) << in;
    }
    // The last value was held at the minimum, 1, so the fill is (1 - 1) / (5 - 1) = 0 of the
    // width.
    EXPECT_FLOAT_EQ(fillRect.anchorMax.x, 0.0f);
    slider.wholeNumbers = true;
    slider.SetValue(2.6f);
    EXPECT_FLOAT_EQ(slider.value(), 3.0f);
    // 2.6 rounds to 3, and the fill follows the rounded value: (3 - 1) / (5 - 1) = 0.5. The raw
    // value would give 0.4.
    EXPECT_FLOAT_EQ(fillRect.anchorMax.x, 0.5f);
}

TEST(UIValueTest, SetNativeSizeTakesTheSpritePixels) {
    Engine engine;
    Sprite sprite;
    sprite.width = 64;
    sprite.height = 32;
    GameObject& go = GameObject::Create("Icon");
    Image& image = go.AddComponent<Image>();
    image.SetNativeSize();  // no sprite: nothing changes, nothing added
    EXPECT_EQ(go.GetComponent<RectTransform>(), nullptr);
    image.SetSprite(&sprite);
    // Called by name, as authored events do; the true result shows that the method was found. This
    // time there is a sprite, so the missing RectTransform is added and sized.
    EXPECT_TRUE(image.InvokeMethod("SetNativeSize"));
    ASSERT_NE(go.GetComponent<RectTransform>(), nullptr);
    EXPECT_EQ(go.GetComponent<RectTransform>()->sizeDelta, Vector2(64, 32));
}

}  // namespace sk
