// The draw list built from a scene, without any drawing: where the camera's
// projection puts things, which lights light the scene, and where UI that lives in
// the world lands.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/scene/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/render/Light.h"
#include "platform/ui/RectTransform.h"
#include "platform/input/Screen.h"
#include "platform/render/Visual.h"
#include "platform/draw/SceneDrawList.h"

namespace sk {
namespace {

// Builds the draw list for small hand-made scenes and checks the data in it. The fixture sets the
// screen size and a tagged camera first; a test then adds its objects, calls Build and reads back
// the matrices, lights or UI layers. A test that changes the scene again has to call Build again
// before it looks at the list.
constexpr int kW = 400, kH = 800;

class DrawListTest : public ::testing::Test {
protected:
    Engine engine;
    Camera* cam = nullptr;
    DrawList list;

    void SetUp() override {
        Screen::SetSize(kW, kH);
        GameObject& go = GameObject::Create("Main Camera");
        go.tag = "MainCamera";
        go.transform().localPosition = {1, 6, -8};
        go.transform().SetLocalEulerAngles({30, 10, 0});
        cam = &go.AddComponent<Camera>();
    }

    // Refills the same list each time; a second call must replace what the first one left, or the
    // light counts below would add up.
    void Build() { BuildDrawList(list, kW, kH); }

    // Screen pixels of a world point under the list's matrices.
    Vector2 Project(Vector3 world) const {
        Matrix4x4 m = list.projection * list.view;
        float x = 0, y = 0, w = 0;
        const float p[4] = {world.x, world.y, world.z, 1};
        for (int c = 0; c < 4; ++c) {
            // The first index of m is the column and the second the row, so each pass adds one
            // column scaled by one component of the point.
            x += m.m[c][0] * p[c];
            y += m.m[c][1] * p[c];
            w += m.m[c][3] * p[c];
        }
        // Dividing by w gives -1 to 1 across the view, mapped to 0 to 400 in x and 0 to 800 in y;
        // 0, 0 lands on pixel 200, 400.
        return {(x / w + 1) * 0.5f * kW, (y / w + 1) * 0.5f * kH};
    }
};

TEST_F(DrawListTest, TheProjectionPutsPointsWhereTheCameraSeesThem) {
    Build();
    ASSERT_TRUE(list.hasCamera);
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{3, 1, 4}, Vector3{-2, 0.5f, 10}}) {
        Vector3 expected = cam->WorldToScreenPoint(p);
        Vector2 got = Project(p);
        EXPECT_NEAR(got.x, expected.x, 0.05f) << p;
        EXPECT_NEAR(got.y, expected.y, 0.05f) << p;
    }
}

TEST_F(DrawListTest, SceneLightsReplaceTheDefaultsAndInactiveOnesDoNotLight) {
    Build();
    ASSERT_EQ(list.lights.directional.size(), 1u);  // the default sun
    EXPECT_EQ(list.lights.ambient, SceneLook::kDefaultAmbient);

    GameObject& sun = GameObject::Create("Sun");
    sun.transform().SetLocalEulerAngles({90, 0, 0});  // shining straight down
    auto& light = sun.AddComponent<Light>();
    light.kind = LightType::Directional;
    light.intensity = 0.5f;
    GameObject& sky = GameObject::Create("Sky");
    auto& ambient = sky.AddComponent<Light>();
    ambient.kind = LightType::Ambient;
    ambient.color = {0.2f, 0.4f, 0.6f, 1};
    GameObject& off = GameObject::Create("Off");
    off.AddComponent<Light>().kind = LightType::Directional;
    off.SetActive(false);
    Build();
    // Still one: the default sun has given way to the new one, and counting the light on the
    // inactive object would have made two.
    ASSERT_EQ(list.lights.directional.size(), 1u);
    // This vector points at the light, against the way it shines, so a light shining along 0, -1,
    // 0 gives y = 1.
    Vector3 towards = list.lights.directional[0].towards;
    EXPECT_NEAR(towards.y, 1, 1e-5f);
    EXPECT_NEAR(list.lights.directional[0].color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(list.lights.ambient.b, 0.6f, 1e-5f);
    EXPECT_TRUE(list.lights.points.empty());
}

TEST_F(DrawListTest, WorldUiLiesOnItsObjectAndScreenUiStaysOnTheScreen) {
    GameObject& sign = GameObject::Create("Sign");
    sign.transform().localPosition = {2, 3, 4};
    sign.transform().SetLocalEulerAngles({0, 180, 0});
    // No Canvas stands above this object, so its image becomes world UI; the panel below hangs
    // under one and goes to the screen layer.
    sign.AddComponent<RectTransform>().sizeDelta = {200, 100};
    sign.AddComponent<Image>();
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    GameObject& panel = GameObject::Create("Panel", &canvas.transform());
    panel.AddComponent<RectTransform>();
    panel.AddComponent<Image>();
    Build();

    ASSERT_EQ(list.worldUi.size(), 1u);
    const UiLayer& layer = list.worldUi[0];
    ASSERT_TRUE(layer.world);
    // The layout's centre is the object; 100 layout units are one unit, and the
    // reader's right (+x in layout) is the object's -x, here the world's +x.
    Vector3 centre = layer.toWorld.MultiplyPoint({0, 0, 0});
    Vector3 right = layer.toWorld.MultiplyPoint({100, 0, 0});
    EXPECT_NEAR(Vector3::Distance(centre, {2, 3, 4}), 0, 1e-4f);
    EXPECT_NEAR(right.x - centre.x, 1, 1e-4f);
    EXPECT_FALSE(layer.commands.empty());
    EXPECT_FALSE(list.screenUi.commands.empty());
    for (Vector2 p : list.screenUi.points) {
        EXPECT_GE(p.x, -0.01f);
        EXPECT_LE(p.x, kW + 0.01f);
    }
}

}  // namespace
}  // namespace sk
