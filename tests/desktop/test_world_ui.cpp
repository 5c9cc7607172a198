// UI elements that live in the world: drawn where their objects are, facing the way
// their objects look, hidden by what stands nearer.
#include <gtest/gtest.h>

#include "floor/CustomerDataScript.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/ui/Text.h"
#include "platform/render/Visual.h"
#include "platform/backends/sdl/OffscreenRenderer.h"

namespace sk {
namespace {

constexpr int kW = 320, kH = 480;

class WorldUiTest : public ::testing::Test {
protected:
    Engine engine;
    OffscreenRenderer renderer{kW, kH};
    Camera* cam = nullptr;

    void SetUp() override {
        Screen::SetSize(kW, kH);
        GameObject& go = GameObject::Create("Main Camera");
        go.tag = "MainCamera";
        go.transform().localPosition = {0, 0, -10};
        cam = &go.AddComponent<Camera>();
    }

    Picture Draw() {
        renderer.Render();
        return renderer.Snapshot();
    }

    Pixel At(const Picture& p, Vector3 world) const {
        Vector3 s = cam->WorldToScreenPoint(world);
        return p.At(int(s.x), int(s.y));
    }

    // A world image `size` layout units big, its forward axis along `forward`.
    Image& MakeImage(Vector3 position, Vector3 forward, Vector2 size, Color color) {
        GameObject& go = GameObject::Create("Sign");
        go.transform().localPosition = position;
        go.transform().SetRotation(Quaternion::LookRotation(forward));
        go.AddComponent<RectTransform>().sizeDelta = size;
        auto& image = go.AddComponent<Image>();
        image.color = color;
        return image;
    }
};

TEST_F(WorldUiTest, AnImageFacingTheCameraIsDrawnAtItsPlaceAndSize) {
    // 200 x 100 layout units: two units by one.
    MakeImage({0, 0, 0}, {0, 0, -1}, {200, 100}, {1, 0, 0, 1});
    Picture p = Draw();
    EXPECT_EQ(At(p, {0, 0, 0}), (Pixel{255, 0, 0}));
    EXPECT_EQ(At(p, {0.9f, 0.4f, 0}), (Pixel{255, 0, 0}));
    EXPECT_NE(At(p, {1.1f, 0, 0}), (Pixel{255, 0, 0}));
    EXPECT_NE(At(p, {0, 0.6f, 0}), (Pixel{255, 0, 0}));
}
TEST_F(WorldUiTest, ChildrenAndLabelsDrawInTheirRootsPlaneAndReadFromTheFront) {
    Image& sign = MakeImage({0, 0, 0}, {0, 0, -1}, {400, 200}, {1, 1, 1, 1});
    // A blue mark on the reader's left: the sign's own -x side faces right when the
    // sign looks back at the camera.
    GameObject& mark = GameObject::Create("Mark", &sign.transform());
    mark.transform().localPosition = {1.5f, 0, 0};
    mark.AddComponent<RectTransform>().sizeDelta = {40, 40};
    mark.AddComponent<Image>().color = {0, 0, 1, 1};
    GameObject& label = GameObject::Create("Label", &sign.transform());
    label.AddComponent<RectTransform>().sizeDelta = {200, 120};
    auto& text = label.AddComponent<Text>();
    text.text = "88";
    text.fontSize = 100;
    text.color = {0, 0, 0, 1};
    Picture p = Draw();
    EXPECT_EQ(At(p, {-1.5f, 0, 0}), (Pixel{0, 0, 255}));
    EXPECT_EQ(At(p, {1.5f, 0, 0}), (Pixel{255, 255, 255}));
    // The label prints dark glyphs about one unit high at the sign's centre.
    int dark = 0;
    for (float y = -0.5f; y <= 0.5f; y += 0.05f)
        for (float x = -0.6f; x <= 0.6f; x += 0.05f) {
            Pixel q = At(p, {x, y, 0});
            dark += q.r < 80 && q.g < 80 && q.b < 80;
        }
    EXPECT_GT(dark, 40);
    EXPECT_EQ(At(p, {0, 0.9f, 0}), (Pixel{255, 255, 255}));
}

TEST_F(WorldUiTest, ANearerShapeHidesWorldUi) {
    MakeImage({0, 0, 0}, {0, 0, -1}, {200, 200}, {1, 0, 0, 1});
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().localPosition = {0.5f, 0, -2};
    auto& v = wall.AddComponent<Visual>();
    v.size = {1, 3, 0.2f};
    v.color = {0, 0, 1, 1};
    Picture p = Draw();
    EXPECT_EQ(At(p, {-0.5f, 0, 0}), (Pixel{255, 0, 0}));
    Pixel hidden = At(p, {0.6f, 0, 0});
    EXPECT_TRUE(hidden.b > 100 && hidden.r < 60) << int(hidden.r) << "," << int(hidden.b);
}

// ---- the first level ----------------------------------------------------------------

// An element's rect on the screen: the box around its corners, which the player
// sees it in.
Rect ScreenRectOf(const Camera& cam, const GameObject& element) {
    const auto* rt = element.GetComponent<RectTransform>();
    Vector2 half = rt->sizeDelta * 0.5f;
    // Layout units are a hundredth of a local unit, mirrored in x.
    Matrix4x4 toWorld = element.transform().localToWorldMatrix();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vector2 c : {Vector2{-half.x, -half.y}, Vector2{half.x, -half.y}, Vector2{half.x, half.y},
                      Vector2{-half.x, half.y}}) {
        Vector3 s = cam.WorldToScreenPoint(toWorld.MultiplyPoint({-c.x / 100, c.y / 100, 0}));
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The first level with its lemonade crate opened, so that customers come and the
// cashier serves them.
class FirstLevelFloorTest : public ::testing::Test {
protected:
    Engine engine;
    Camera* cam = nullptr;

    void SetUp() override {
        Screen::SetSize(720, 1280);
        engine.LoadSceneNow("TenvorGameScene");
        RunFrames(30);
        GameObject* crate = GameObject::Find("LemonadeStand/Table1/Crate");
        ASSERT_NE(crate, nullptr);
        cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        Vector3 tap = cam->WorldToScreenPoint(crate->transform().position());
        engine.Module<InputModule>().SetPointer(true, {tap.x, tap.y});
        engine.Frame(1.0f / 60);
        engine.Module<InputModule>().SetPointer(false, {tap.x, tap.y});
        ASSERT_FALSE(crate->activeSelf()) << "the crate tap missed";
    }

    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    }

    // Runs up to a minute of frames until `found` returns an object.
    template <class Find>
    auto RunUntil(Find found) -> decltype(found()) {
        for (int i = 0; i < 60 * 60; ++i) {
            engine.Frame(1.0f / 60);
            if (auto* hit = found()) return hit;
        }
        return nullptr;
    }

    // Draws the level with the camera dragged over to `where`, as a player would to
    // look at it, and returns the share of `element`'s screen box in `colour`. The
    // screen's menus are put away: they may lie over any part of the world.
    float ShareInColour(Vector3 where, const GameObject& element, Color colour) {
        if (GameObject* hud = GameObject::Find("HUD")) hud->SetActive(false);
        Vector3 eye = cam->transform().localPosition;
        cam->transform().localPosition = {where.x, eye.y, eye.z};
        OffscreenRenderer renderer(720, 1280);
        renderer.Render();
        Picture p = renderer.Snapshot();
        Rect r = ScreenRectOf(*cam, element);
        EXPECT_TRUE(r.width > 10 && r.height > 10 && r.x >= 0 && r.y >= 0 && r.xMax() <= 720 &&
                    r.yMax() <= 1280)
            << r.x << "," << r.y << " " << r.width << "x" << r.height;
        auto near = [](int a, float b) { return std::abs(a - int(std::lround(b * 255))) < 24; };
        int inside = 0, total = 0;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x) {
                Pixel q = p.At(x, y);
                ++total;
                inside += near(q.r, colour.r) && near(q.g, colour.g) && near(q.b, colour.b);
            }
        return total ? float(inside) / float(total) : 0;
    }
};

TEST_F(FirstLevelFloorTest, AWaitingCustomersBubbleShowsThePictureOfAnItemItAsksFor) {
    CustomerDataScript* waiting = RunUntil([&]() -> CustomerDataScript* {
        for (GameObject* go : engine.activeScene()->allObjects())
            if (auto* c = go->GetComponent<CustomerDataScript>()) {
                Transform* bubble = go->transform().Find("Bubble");
                if (bubble && bubble->gameObject().activeInHierarchy() && !c->lines().empty())
                    return c;
            }
        return nullptr;
    });
    ASSERT_NE(waiting, nullptr) << "no customer's order was taken within a minute";
    const Sprite* wanted = waiting->lines()[0].foodSprite.get();
    ASSERT_NE(wanted, nullptr);
    auto* slot = waiting->transform().Find("Bubble/Slot1")->GetComponent<Image>();
    ASSERT_EQ(slot->sprite.get(), wanted);
    // The picture fills much of the slot's screen box (a blank card none of it): the
    // box holds the slot turned a little, and the picture's label takes some of it.
    EXPECT_GT(ShareInColour(waiting->transform().position(), slot->gameObject(), wanted->color),
              0.25f);
}

TEST_F(FirstLevelFloorTest, ADeliveringCashierShowsThePriceOverItsHead) {
    Text* label = RunUntil([&]() -> Text* {
        GameObject* price = nullptr;
        for (GameObject* go : engine.activeScene()->allObjects())
            if (go->name == "Price" && go->activeInHierarchy() && go->GetComponent<Text>() &&
                go->transform().parent() && go->transform().parent()->gameObject().name == "Bar")
                price = go;
        return price ? price->GetComponent<Text>() : nullptr;
    });
    ASSERT_NE(label, nullptr) << "no cashier carried food within a minute";
    EXPECT_EQ(label->text, "5");
    const Sprite* tag = label->GetComponent<Image>()->sprite.get();
    ASSERT_NE(tag, nullptr);
    // The tag shows (its label prints over a part of it), turned to the camera.
    EXPECT_GT(ShareInColour(label->transform().position(), label->gameObject(), tag->color), 0.3f);
}

}  // namespace
}  // namespace sk
