// The desktop drawer, rendered offscreen with no display: where the scene and the UI
// land on the picture, and the first level as the player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backends/sdl/DesktopApp.h"
#include "platform/backends/sdl/OffscreenRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Visual.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "stands/MainMachine.h"

namespace sk {
namespace {

// Renders scenes into pictures in memory and checks single pixels, counts of pixels or the share
// that differs between two pictures. DrawTest holds an engine, a renderer and helpers that build a
// camera, shapes and UI images; its tests project a world point, or take an element's screen rect,
// and look at the pixels there. That works only while the screen size and the renderer size agree.
// FirstLevelTest uses the real level scene instead, once through RunDesktop and a PNG file and
// once with an engine and renderer of its own.
constexpr int kW = 360, kH = 640;

// Compares channels by ratio, because a shaded face is darker than the colour it was given. (120,
// 30, 30) passes, while white fails since 255 is not more than 510, and so does any other grey.
bool Reddish(Pixel p) {
    return p.r > 60 && p.r > p.g * 2 && p.r > p.b * 2;
}
// No pixel can be both bluish and reddish, as each test wants its own channel at more than twice
// the other.
bool Bluish(Pixel p) {
    return p.b > 60 && p.b > p.r * 2 && p.b > p.g * 2;
}

class DrawTest : public ::testing::Test {
protected:
    Engine engine;
    // Declared after the engine, so it is destroyed before it.
    OffscreenRenderer renderer{kW, kH};

    // WorldToScreenPoint and GetScreenRect give results that the tests use directly as pixel
    // positions, so the screen must have the renderer's size.
    void SetUp() override { Screen::SetSize(kW, kH); }

    // Renders the scene as it stands without stepping the engine, so a change made just before the
    // call has to show with no frame in between.
    Picture Draw() {
        renderer.Render();
        return renderer.Snapshot();
    }

    Camera& MakeCamera(Vector3 position, Vector3 euler = {}) {
        GameObject& go = GameObject::Create("Main Camera");
        go.tag = "MainCamera";
        go.transform().localPosition = position;
        go.transform().SetLocalEulerAngles(euler);
        return go.AddComponent<Camera>();
    }

    GameObject& MakeVisual(const std::string& name, VisualShape shape, Vector3 position,
                           Vector3 size, Color color) {
        GameObject& go = GameObject::Create(name);
        go.transform().localPosition = position;
        auto& v = go.AddComponent<Visual>();
        v.shape = shape;
        v.size = size;
        v.color = color;
        return go;
    }

    GameObject& MakeCanvas() {
        GameObject& go = GameObject::Create("Canvas");
        // With the reference resolution equal to the screen size, one layout unit is one pixel,
        // and tests can work out pixel positions from the rects they pass in.
        go.AddComponent<Canvas>().referenceResolution = {float(kW), float(kH)};
        go.AddComponent<RectTransform>();
        return go;
    }

    // An image laid out from the canvas's bottom-left corner.
    Image& MakeImage(GameObject& canvas, Rect r, Color color, Sprite* sprite = nullptr) {
        GameObject& go = GameObject::Create("Image", &canvas.transform());
        auto& rt = go.AddComponent<RectTransform>();
        // Anchors and pivot all at the bottom-left make anchoredPosition the image's lower left
        // corner and sizeDelta its full size.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        auto& image = go.AddComponent<Image>();
        image.color = color;
        if (sprite) image.SetSprite(sprite);
        return image;
    }
};

TEST_F(DrawTest, SceneIsSeenThroughTheCameraNearestInFrontAndOnlyWhileActive) {
    Camera& cam = MakeCamera({0, 0, -10});
    // Made nearest first, so only sorting puts it in front.
    GameObject& nearBox = MakeVisual("Near", VisualShape::Box, {0, 0, 0}, {1, 1, 1}, {1, 0, 0, 1});
    MakeVisual("Far", VisualShape::Box, {0, 0, 5}, {6, 6, 1}, {0, 0, 1, 1});

    Picture p = Draw();
    Vector3 centre = cam.WorldToScreenPoint({0, 0, 0});
    // A point on the far box's front face, at z 5 - 0.5. Seen from z -10 it crosses the plane z =
    // 0 at x = 2 * 10 / 14.5, about 1.4, well clear of the near box, which ends at 0.5.
    Vector3 farPart = cam.WorldToScreenPoint({2, 2, 4.5f});
    EXPECT_TRUE(Reddish(p.At(int(centre.x), int(centre.y))));
    EXPECT_TRUE(Bluish(p.At(int(farPart.x), int(farPart.y))));
    // Neither box reaches the corner: the sky is drawn there.
    EXPECT_FALSE(Reddish(p.At(2, kH - 3)) || Bluish(p.At(2, kH - 3)));
    EXPECT_GT(p.DistinctColours(), 2);

    nearBox.SetActive(false);
    // With the near box gone, the far box behind it must fill the same pixel.
    EXPECT_TRUE(Bluish(Draw().At(int(centre.x), int(centre.y))));
    nearBox.SetActive(true);
    nearBox.transform().localScale = Vector3::zero();  // a pop tween at its start
    EXPECT_TRUE(Bluish(Draw().At(int(centre.x), int(centre.y))));
}

TEST_F(DrawTest, ShapesThatCrossCutThroughEachOtherWhereTheyMeet) {
    Camera& cam = MakeCamera({0, 3, -10}, {5, 0, 0});
    // A bar through a wall: in front of it on the left, behind it on the right. No
    // order of whole shapes draws both halves right.
    GameObject& bar = MakeVisual("Bar", VisualShape::Box, {0, 2.5f, 0}, {0.6f, 1, 8}, {1, 0, 0, 1});
    // The turn puts the bar's axis along x = z, so its left end comes towards the camera and its
    // right end lies behind the wall, which is only 0.4 thick.
    bar.transform().SetLocalEulerAngles({0, 45, 0});
    MakeVisual("Wall", VisualShape::Box, {0, 2.5f, 0}, {6, 4, 0.4f}, {0, 0, 1, 1});
    Picture p = Draw();
    auto at = [&](Vector3 w) {
        Vector3 s = cam.WorldToScreenPoint(w);
        return p.At(int(s.x), int(s.y));
    };
    // The three points are the bar's axis on the left, where it is 1.8 in front of the wall's
    // middle; the wall's front face on the right, where the bar is behind it; and the wall above
    // the bar, whose top is at y 3.
    EXPECT_TRUE(Reddish(at({-1.8f, 2.5f, -1.8f})));
    EXPECT_TRUE(Bluish(at({1.8f, 2.5f, -0.2f})));
    EXPECT_TRUE(Bluish(at({-1.8f, 4, -0.2f})));
}

TEST_F(DrawTest, EveryShapeIsDrawnAndWhatIsBehindTheCameraIsNot) {
    Camera& cam = MakeCamera({0, 0, -10});
    const VisualShape shapes[] = {VisualShape::Box, VisualShape::Cylinder, VisualShape::Capsule,
                                  VisualShape::Sphere};
    for (int i = 0; i < 4; ++i)
        MakeVisual("Shape", shapes[i], {-3.0f + 2.0f * float(i), 0, 0}, {1, 2, 1}, {1, 0, 0, 1});
    // Two units behind the camera and 50 wide: if it were projected regardless of its depth, it
    // would flood the picture with blue.
    MakeVisual("Behind", VisualShape::Box, {0, 0, -12}, {50, 50, 1}, {0, 0, 1, 1});
    Picture p = Draw();
    for (int i = 0; i < 4; ++i) {
        Vector3 s = cam.WorldToScreenPoint({-3.0f + 2.0f * float(i), 0, 0});
        EXPECT_TRUE(Reddish(p.At(int(s.x), int(s.y)))) << "shape " << i;
    }
    // ASSERT stops at the first blue pixel, so a failure gives one message and not one per pixel.
    for (Pixel px : p.rows) ASSERT_FALSE(Bluish(px));
}

TEST_F(DrawTest, UiUsesBottomLeftOriginAndDrawsFillsAsTheImageSays) {
    GameObject& canvas = MakeCanvas();
    MakeImage(canvas, {10, 10, 100, 50}, {1, 0, 0, 1});
    struct Case {
        FillMethod method;
        float amount;
        Vector2 shown;  // fractions of the rect
        Vector2 hidden;
    };
    // Positions are fractions from the rect's bottom-left corner. A quarter of a radial fill shows
    // the top-right quarter; two cases share that fill to probe both neighbouring quarters. A
    // negative shown position means that nothing is visible, so only the hidden point is checked.
    const Case cases[] = {
        {FillMethod::Horizontal, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {FillMethod::Vertical, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
        {FillMethod::Radial360, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {FillMethod::Radial360, 0.25f, {0.75f, 0.75f}, {0.75f, 0.25f}},
        {FillMethod::Horizontal, 0.0f, {-1, -1}, {0.5f, 0.5f}},
    };
    std::vector<Image*> filled;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Four images to a row, 70 apart and 60 wide, so a gap of 10 keeps one fill from spilling
        // into the next. The fifth case starts the second row at (10, 270).
        Image& img = MakeImage(
            canvas, {10 + 70.0f * float(i % 4), 200 + 70.0f * float(i / 4), 60, 60}, {0, 0, 1, 1});
        img.fillMethod = cases[i].method;
        img.SetFillAmount(cases[i].amount);
        filled.push_back(&img);
    }
    Picture p = Draw();
    // (60, 35) is the centre of the red image: 10 + 100 / 2 and 10 + 50 / 2. The mirrored row
    // checked next would be red if the picture were upside down.
    EXPECT_EQ(p.At(60, 35), (Pixel{255, 0, 0}));
    EXPECT_FALSE(Reddish(p.At(60, kH - 35)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Rect r = filled[i]->rectTransform()->GetScreenRect();
        auto at = [&](Vector2 f) {
            return p.At(int(r.x + r.width * f.x), int(r.y + r.height * f.y));
        };
        if (cases[i].shown.x >= 0) {
            EXPECT_EQ(at(cases[i].shown), (Pixel{0, 0, 255}));
        }
        EXPECT_NE(at(cases[i].hidden), (Pixel{0, 0, 255}));
    }
}

TEST_F(DrawTest, ButtonsThatCannotBePressedAreDimmed) {
    GameObject& canvas = MakeCanvas();
    Image& on = MakeImage(canvas, {10, 10, 80, 80}, {0.2f, 0.6f, 1, 1});
    Image& off = MakeImage(canvas, {110, 10, 80, 80}, {0.2f, 0.6f, 1, 1});
    on.gameObject().AddComponent<Button>();
    off.gameObject().AddComponent<Button>().interactable = false;
    Picture p = Draw();
    // The undimmed colour comes through exactly: 0.2, 0.6 and 1 times 255 are 51, 153 and 255.
    EXPECT_EQ(p.At(50, 50), (Pixel{51, 153, 255}));
    Pixel dim = p.At(150, 50);
    // The channels of the full colour add up to 459, so the dimmed button must stay below 399.
    EXPECT_LT(int(dim.r) + dim.g + dim.b, 51 + 153 + 255 - 60);
}

TEST_F(DrawTest, TextAndSpriteLabelsArePrinted) {
    GameObject& canvas = MakeCanvas();
    // A black backdrop over the whole screen, so that white pixels can come only from what is
    // drawn on top of it.
    MakeImage(canvas, {0, 0, float(kW), float(kH)}, {0, 0, 0, 1});
    GameObject& label = GameObject::Create("Label", &canvas.transform());
    auto& rt = label.AddComponent<RectTransform>();
    rt.sizeDelta = {300, 60};
    auto& text = label.AddComponent<Text>();
    text.text = "Hello";
    text.fontSize = 40;
    Sprite tag;
    // The sprite's own colour is blue, so white inside the icon is its printed glyph and not its
    // fill.
    tag.color = {0.2f, 0.2f, 0.8f, 1};
    tag.shape = SpriteShape::Circle;
    tag.glyph = "BRG";
    Image& icon = MakeImage(canvas, {20, 20, 100, 100}, {1, 1, 1, 1}, &tag);

    Picture p = Draw();
    auto countWhite = [&](Rect r) {
        int n = 0;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x) n += p.At(x, y) == Pixel{255, 255, 255};
        return n;
    };
    EXPECT_GT(countWhite(rt.GetScreenRect()), 100);
    EXPECT_GT(countWhite(icon.rectTransform()->GetScreenRect()), 50);
}

TEST_F(DrawTest, TheTenItemPicturesDifferFromEachOther) {
    const char* items[] = {"lemonade", "cupcake",  "fries", "donut",  "icecream",
                           "burger",   "shawarma", "wine",  "hotdog", "sandwhich"};
    GameObject& canvas = MakeCanvas();
    Image& image = MakeImage(canvas, {100, 100, 128, 128}, {1, 1, 1, 1});
    Rect r = image.rectTransform()->GetScreenRect();
    std::vector<Picture> pictures;
    for (const char* item : items) {
        // One image is reused for all items, so place and size stay the same and only the sprite
        // can make two pictures differ.
        image.SetSprite(&engine.assets().Load<Sprite>(std::string("sprites/items/") + item));
        pictures.push_back(Draw());
    }
    for (size_t a = 0; a < pictures.size(); ++a)
        for (size_t b = a + 1; b < pictures.size(); ++b) {
            // Each of the 45 pairs is compared inside the image's rect alone; the unchanged
            // surroundings would dilute the share of changed pixels.
            auto d = Picture::Compare(pictures[a], pictures[b], r);
            EXPECT_GT(d.changed, d.total / 20) << items[a] << " and " << items[b] << " look alike";
        }
}

// ---- the first level ----------------------------------------------------------------

class FirstLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This engine serves only to read the build list. It is gone when SetUp returns, before a
        // test starts an engine of its own. A skip here also keeps the test body from running.
        Engine probe;
        // The build list starts with the start-up scenes; the first level comes after them.
        const std::vector<std::string>& list = probe.buildList();
        if (std::find(list.begin(), list.end(), "TenvorGameScene") == list.end())
            GTEST_SKIP() << "no first level scene in the build list";
        scene = "TenvorGameScene";
    }
    std::string scene;
};

TEST_F(FirstLevelTest, ScreenshotCommandWritesAPictureOfTheLevel) {
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's picture.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("stallkeeper-shot-" + std::to_string(getpid()) + ".png");
    // Scene and size are left at their defaults, which is why a 720 by 1280 picture is expected
    // below.
    DesktopOptions o;
    o.screenshot = file;
    o.frames = 5;
    ASSERT_EQ(RunDesktop(o), 0);
    Picture p = ReadPng(file);
    // The picture is already in memory, so the file can go before any check on it fails.
    std::filesystem::remove(file);
    EXPECT_EQ(p.width, 720);
    EXPECT_EQ(p.height, 1280);
    EXPECT_GT(p.DistinctColours(), 20);
}

TEST_F(FirstLevelTest, OpeningAStandMenuChangesThePixelsInTheMenuRect) {
    Engine engine;
    Screen::SetSize(720, 1280);
    engine.LoadSceneNow(scene);
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
    OffscreenRenderer renderer(720, 1280);
    renderer.Render();
    Picture before = renderer.Snapshot();
    EXPECT_GT(before.DistinctColours(), 20);

    MainMachine* stand = nullptr;
    for (GameObject* go : engine.activeScene()->allObjects())
        if (auto* m = go->GetComponent<MainMachine>(); m && go->activeInHierarchy()) {
            stand = m;
            break;
        }
    ASSERT_NE(stand, nullptr);
    std::vector<FieldSlot> fields = stand->Fields();
    const FieldSlot* slot = stand->FindField(fields, "upgradeMenu");
    ASSERT_NE(slot, nullptr);
    // The slot's pointer carries no type, so its ops must match those of a GameObject reference
    // before the cast on the next line is valid.
    ASSERT_EQ(slot->ops, &OpsFor<Ref<GameObject>>());
    GameObject* menu = static_cast<Ref<GameObject>*>(slot->ptr)->get();
    ASSERT_NE(menu, nullptr);
    // The menu has to be closed in the first picture, or opening it would change nothing.
    ASSERT_FALSE(menu->activeInHierarchy());

    stand->OpenMenu();
    // One second of frames, to let the menu finish opening before the second picture.
    for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
    ASSERT_TRUE(menu->activeInHierarchy());
    renderer.Render();
    Picture after = renderer.Snapshot();
    auto* rt = menu->GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    // The level has run on for a second and may have changed elsewhere, so only the menu's own
    // rect counts. The minimum total keeps a tiny rect from passing on a handful of pixels.
    auto d = Picture::Compare(before, after, rt->GetScreenRect());
    ASSERT_GT(d.total, 1000);
    EXPECT_GT(d.changed, d.total / 2);
}

}  // namespace
}  // namespace sk
