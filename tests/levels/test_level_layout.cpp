// The four level scenes laid out on the screens players have: tall and short phones
// (with a notch and a gesture bar on the tall one), a tablet and landscape windows.
// On each, the screen rects are computed as the event system hit-tests them and the
// main camera shows the world, and the test fails on
// - a button over a stand's tap target or over a service point (a stand tap makes no
//   UI test, so a button there would take the tap too),
// - two HUD panels over each other,
// - a tutorial highlight whose rect misses its button's centre, an overlay that dims
//   the very button it asks for, or a pointer that does not point at its target,
// - a stand or service point out of view, or a UI element past the screen's edge or
//   under its notch,
// and on text below 14 pixels on a 400x800 screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "floor/CashierInstantiate.h"
#include "floor/RemoveCashierBox.h"
#include "menus/UIManager.h"
#include "platform/core/Culture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Visual.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldAnchor.h"
#include "stands/MainMachine.h"
#include "stands/UnlockMachines.h"
#include "state/GameManager.h"
#include "support/GameTestSupport.h"
#include "tutorial/FtueItemBase.h"
#include "tutorial/MachineUpgrade.h"
#include "tutorial/ShowNextLevel.h"
#include "tutorial/ShowUpgrades.h"

namespace sk {

namespace {

using test::Field;

struct Shape {
    const char* name;
    int width, height;
    ScreenInsets insets;
};

const Shape kShapes[] = {
    {"Phone9x16", 720, 1280, {}},
    {"SmallPhone1x2", 400, 800, {}},
    {"Phone9x19_5WithNotch", 1080, 2340, {0, 63, 0, 126}},
    {"Tablet3x4", 768, 1024, {}},
    {"Landscape16x9", 1920, 1080, {}},
    {"Window1024x600", 1024, 600, {}},
};

const char* const kScenes[] = {"TenvorGameScene", "TenvorGameScene 2", "TenvorGameScene 3",
                               "TenvorGameScene 4"};

std::string Str(const Rect& r) {
    auto n = [](float v) { return std::to_string(int(std::lround(v))); };
    return "(" + n(r.x) + ", " + n(r.y) + ", " + n(r.width) + " x " + n(r.height) + ")";
}

bool Overlap(const Rect& a, const Rect& b) {
    // Shared edges and sub-pixel touches are no overlap.
    return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > 0.5f &&
           std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > 0.5f;
}

bool Inside(const Rect& inner, const Rect& outer) {
    const float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e &&
           inner.yMax() <= outer.yMax() + e;
}

Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return Rect(x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0);
}

// Where the main camera shows a box of a transform's local space; nullopt when a
// corner lies behind the camera.
std::optional<Rect> ProjectBox(const Camera& camera, const Transform& t, Vector3 center,
                               Vector3 size) {
    std::optional<Rect> out;
    for (int k = 0; k < 8; ++k) {
        Vector3 corner{center.x + size.x * ((k & 1) ? 0.5f : -0.5f),
                       center.y + size.y * ((k & 2) ? 0.5f : -0.5f),
                       center.z + size.z * ((k & 4) ? 0.5f : -0.5f)};
        Vector3 p = camera.WorldToScreenPoint(t.TransformPoint(corner));
        if (!(p.z > 0)) return std::nullopt;
        Rect point(p.x, p.y, 0, 0);
        out = out ? Union(*out, point) : point;
    }
    return out;
}

void Collect(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.transform().children()) Collect(child->gameObject(), out);
}

bool Within(const GameObject& go, const GameObject* root) {
    if (!root) return false;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

// Something the player taps in the world.
struct TapTarget {
    std::string name;
    const MainMachine* stand;  // the stand it belongs to, if any
    std::optional<Rect> rect;  // nullopt: partly behind the camera
};

class LevelLayoutTest : public ::testing::TestWithParam<std::tuple<const char*, Shape>> {
protected:
    void SetUp() override {
        const Shape& shape = std::get<1>(GetParam());
        engine.SetCulture(Culture::Get("en-US"));
        Screen::SetSize(shape.width, shape.height);
        Screen::SetSafeAreaInsets(shape.insets);
        engine.LoadSceneNow(std::get<0>(GetParam()));
        scene = engine.activeScene();
        ASSERT_NE(scene, nullptr);
        Run(1.5f);
        ui = UIManager::Instance.get();
        camera = Camera::main();
        ASSERT_TRUE(ui && camera && GameManager::Instance && UnlockMachines::Instance);
        // A hired cashier waits in its crate, to be tapped open.
        CashierInstantiate::Instance->GiveCashierFromPowerUp();
        Run(0.1f);
        for (GameObject* go : scene->rootObjects()) Collect(*go, objects);
        screen = Rect(0, 0, float(shape.width), float(shape.height));
        ScreenInsets in = Screen::safeAreaInsets();
        safe = Rect(in.left, in.bottom, screen.width - in.left - in.right,
                    screen.height - in.bottom - in.top);
    }

    void Run(float seconds) {
        for (float t = 0; t < seconds; t += test::kStep) engine.Frame(test::kStep);
    }

    std::vector<MainMachine*> Stands() const {
        std::vector<MainMachine*> out;
        for (const Ref<MainMachine>& s : GameManager::Instance->GetMainMachineList())
            out.push_back(s.get());
        return out;
    }

    // Every stand's collider, every service point (its table and its crate), bought
    // and shown or not, and every hired cashier's crate.
    std::vector<TapTarget> TapTargets() const {
        std::vector<TapTarget> out;
        for (MainMachine* stand : Stands()) {
            const GameObject& go = stand->gameObject();
            const auto* box = go.GetComponent<BoxCollider>();
            if (box)
                out.push_back({go.path(), stand,
                               ProjectBox(*camera, go.transform(), box->center, box->size)});
            for (const MachinePoints& p : stand->GetMachinePointsList()) {
                std::optional<Rect> r;
                bool hidden = false;
                std::vector<GameObject*> parts;
                Collect(*p.table, parts);
                for (GameObject* part : parts) {
                    std::optional<Rect> piece;
                    if (auto* v = part->GetComponent<Visual>())
                        piece = ProjectBox(*camera, part->transform(), v->center, v->size);
                    else if (auto* c = part->GetComponent<BoxCollider>())
                        piece = ProjectBox(*camera, part->transform(), c->center, c->size);
                    else
                        continue;
                    hidden |= !piece;
                    if (piece) r = r ? Union(*r, *piece) : *piece;
                }
                out.push_back({p.table->path(), stand, hidden ? std::nullopt : r});
            }
        }
        for (GameObject* go : objects)
            if (go->GetComponent<RemoveCashierBox>())
                if (auto* c = go->GetComponent<BoxCollider>())
                    out.push_back({go->path() + " (a hired cashier's crate)", nullptr,
                                   ProjectBox(*camera, go->transform(), c->center, c->size)});
        return out;
    }

    // The menus that open over the HUD, and the tutorial's highlights and overlays:
    // not HUD panels.
    std::set<const GameObject*> MenusAndOverlays() const {
        std::set<const GameObject*> out;
        for (const char* f : {"upgradeMenu", "stallUpgradeMenu", "settingsMenu"})
            out.insert(Field<Ref<GameObject>>(*ui, f).get());
        out.insert(ui->offlinePanel.get());
        for (MainMachine* stand : Stands())
            out.insert(Field<Ref<GameObject>>(*stand, "upgradeMenu").get());
        for (GameObject* go : objects)
            if (go->GetComponent<FtueItemBase>()) out.insert(go);
        for (const Highlight& h : Highlights()) {
            out.insert(h.outline);
            out.insert(h.overlay);
        }
        return out;
    }

    // Each button a tutorial task asks for, with the outline shown on it and the
    // overlay that dims the rest of the screen meanwhile (if any).
    struct Highlight {
        const Button* button;
        const GameObject* outline;
        const GameObject* overlay;
    };
    std::vector<Highlight> Highlights() const {
        std::vector<Highlight> out;
        for (GameObject* go : objects) {
            if (auto* t = go->GetComponent<MachineUpgrade>()) {
                out.push_back({t->UpgradeButton.get(), t->outlineButton.get(), nullptr});
                out.push_back({t->closeButton.get(), t->outlineButtonClose.get(), nullptr});
            }
            if (auto* t = go->GetComponent<ShowUpgrades>())
                out.push_back({t->upgradeButton.get(), t->outline.get(),
                               t->maskImg ? &t->maskImg->gameObject() : nullptr});
            if (auto* t = go->GetComponent<ShowNextLevel>())
                out.push_back({t->nextLevelButton.get(), t->outline.get(), t->canvasBlur.get()});
        }
        return out;
    }

    // The UI objects under screen-space canvases, shown or not.
    std::vector<GameObject*> UiObjects() const {
        std::vector<GameObject*> out;
        for (GameObject* go : objects)
            if (go->GetComponentInParent<Canvas>() && go->GetComponent<RectTransform>())
                out.push_back(go);
        return out;
    }

    // The HUD's panels: under each canvas, the first object on each branch that draws
    // something, outside the menus and the tutorial's overlays.
    std::vector<GameObject*> Panels() const {
        std::set<const GameObject*> skip = MenusAndOverlays();
        std::vector<GameObject*> out;
        std::vector<GameObject*> stack;
        for (GameObject* go : objects)
            if (go->GetComponent<Canvas>()) stack.push_back(go);
        while (!stack.empty()) {
            GameObject* go = stack.back();
            stack.pop_back();
            if (skip.count(go)) continue;
            if (go->GetComponent<Graphic>() && !go->GetComponent<Canvas>()) {
                // A backdrop over the whole screen belongs to a modal overlay.
                Rect r = RectOf(*go);
                if (r.width < screen.width - 1 || r.height < screen.height - 1) out.push_back(go);
                continue;
            }
            for (Transform* child : go->transform().children())
                stack.push_back(&child->gameObject());
        }
        return out;
    }

    static Rect RectOf(const GameObject& go) {
        return go.GetComponent<RectTransform>()->GetScreenRect();
    }

    Engine engine{EngineConfig{SK_ASSETS_DIR_FOR_TESTS, 0}};
    Scene* scene = nullptr;
    UIManager* ui = nullptr;
    Camera* camera = nullptr;
    std::vector<GameObject*> objects;
    Rect screen, safe;
};

TEST_P(LevelLayoutTest, EveryStandAndServicePointIsInView) {
    for (const TapTarget& t : TapTargets()) {
        ASSERT_TRUE(t.rect) << t.name << " is behind the camera";
        EXPECT_TRUE(Inside(*t.rect, screen)) << t.name << " at " << Str(*t.rect) << " is cut off";
    }
}

TEST_P(LevelLayoutTest, NoButtonCoversATapTargetOrAServicePoint) {
    std::vector<TapTarget> targets = TapTargets();
    // A purchase entry is shown exactly while its stand is locked, when the stand
    // takes no tap and shows no service point: it may stand where they will be.
    std::vector<std::pair<const GameObject*, const MainMachine*>> entries;
    for (const MachineDetails& d : UnlockMachines::Instance->machineDetalsList)
        entries.emplace_back(d.UnlockGameObject.get(), d.mainMachine.get());
    for (GameObject* go : UiObjects()) {
        if (!go->GetComponent<Button>()) continue;
        Rect r = RectOf(*go);
        const MainMachine* own = nullptr;
        for (const auto& [entry, stand] : entries)
            if (Within(*go, entry)) own = stand;
        for (const TapTarget& t : targets) {
            if (!t.rect || (own && t.stand == own)) continue;
            EXPECT_FALSE(Overlap(r, *t.rect))
                << go->path() << " at " << Str(r) << " covers " << t.name << " at " << Str(*t.rect);
        }
    }
}

TEST_P(LevelLayoutTest, NoTwoHudPanelsOverlap) {
    std::vector<GameObject*> panels = Panels();
    ASSERT_GE(panels.size(), 8u);
    for (size_t i = 0; i < panels.size(); ++i)
        for (size_t j = i + 1; j < panels.size(); ++j) {
            Rect a = RectOf(*panels[i]), b = RectOf(*panels[j]);
            EXPECT_FALSE(Overlap(a, b)) << panels[i]->path() << " at " << Str(a) << " and "
                                        << panels[j]->path() << " at " << Str(b);
        }
}

TEST_P(LevelLayoutTest, TutorialHighlightsSitOnTheirButtonsAndLeaveThemUndimmed) {
    std::vector<Highlight> highlights = Highlights();
    ASSERT_EQ(highlights.size(), 4u);
    for (const Highlight& h : highlights) {
        ASSERT_TRUE(h.button && h.outline);
        const std::string name = h.button->gameObject().path();
        Rect target = RectOf(h.button->gameObject());
        EXPECT_TRUE(RectOf(*h.outline).Contains(target.center()))
            << h.outline->path() << " at " << Str(RectOf(*h.outline)) << " misses " << name
            << " at " << Str(target);
        if (!h.overlay) continue;
        // The overlay leaves a hole over the button and draws nothing on it.
        EXPECT_TRUE(RectOf(*h.overlay).Contains(target.center()))
            << h.overlay->path() << "'s hole at " << Str(RectOf(*h.overlay)) << " misses " << name;
        std::vector<GameObject*> pieces;
        Collect(const_cast<GameObject&>(*h.overlay), pieces);
        for (GameObject* piece : pieces) {
            if (!piece->GetComponent<Graphic>()) continue;
            EXPECT_FALSE(Overlap(RectOf(*piece), target)) << piece->path() << " dims " << name;
        }
    }
    // The task's text stays shown while its stand menu is open: it must not hide it.
    for (GameObject* go : objects)
        if (auto* t = go->GetComponent<MachineUpgrade>()) {
            ASSERT_TRUE(t->canvas && t->machineCanvas);
            EXPECT_FALSE(Overlap(RectOf(*t->canvas), RectOf(*t->machineCanvas)))
                << t->canvas->path() << " over " << t->machineCanvas->path();
        }
    // Each pointer of a task points at what the task asks the player to tap.
    int pointers = 0;
    for (GameObject* go : objects) {
        auto* pin = go->GetComponent<WorldAnchor>();
        if (!pin || !go->transform().parent() ||
            !go->transform().parent()->gameObject().GetComponent<FtueItemBase>())
            continue;
        ++pointers;
        ASSERT_TRUE(pin->target) << go->path();
        const GameObject& target = pin->target->gameObject();
        const auto* box = target.GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr) << go->path() << " points at " << target.path();
        auto at = ProjectBox(*camera, target.transform(), box->center, box->size);
        auto point = pin->ScreenPoint();
        ASSERT_TRUE(at && point) << go->path();
        Rect grown(at->x - 8, at->y - 8, at->width + 16, at->height + 16);
        EXPECT_TRUE(grown.Contains(*point)) << go->path() << " points beside " << target.path();
        EXPECT_FALSE(RectOf(*go).Contains(at->center()))
            << go->path() << " hides " << target.path();
    }
    EXPECT_GE(pointers, 1);
}

TEST_P(LevelLayoutTest, EveryElementIsOnScreenAndClearOfTheNotch) {
    std::vector<const GameObject*> overlays;
    for (const Highlight& h : Highlights())
        if (h.overlay) overlays.push_back(h.overlay);
    for (GameObject* go : UiObjects()) {
        if (!go->GetComponent<Graphic>()) continue;
        bool overlay = false;
        for (const GameObject* o : overlays) overlay |= Within(*go, o);
        // Full-screen backdrops cover the notch on purpose.
        Rect r = RectOf(*go);
        if (overlay || (r.width >= screen.width - 1 && r.height >= screen.height - 1)) continue;
        EXPECT_TRUE(Inside(r, safe))
            << go->path() << " at " << Str(r) << " leaves the safe area " << Str(safe);
    }
}

INSTANTIATE_TEST_SUITE_P(LevelsAndScreens, LevelLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kScenes),
                                            ::testing::ValuesIn(kShapes)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, Shape>>& info) {
                             std::string scene = std::get<0>(info.param);
                             std::string level = scene.size() > 15 ? scene.substr(16) : "1";
                             return "Level" + level + "On" + std::get<1>(info.param).name;
                         });

// On the smallest phone screen every text of every level stays readable.
class LevelTextSizeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelTextSizeTest, NoTextBelow14PixelsOn400x800) {
    Engine engine{EngineConfig{SK_ASSETS_DIR_FOR_TESTS, 0}};
    engine.SetCulture(Culture::Get("en-US"));
    Screen::SetSize(400, 800);
    engine.LoadSceneNow(GetParam());
    std::vector<GameObject*> objects;
    for (GameObject* go : engine.activeScene()->rootObjects()) Collect(*go, objects);
    int texts = 0;
    for (GameObject* go : objects) {
        auto* text = go->GetComponent<Text>();
        if (!text || !go->GetComponentInParent<Canvas>()) continue;
        ++texts;
        EXPECT_GE(text->PixelSize(), 14.0f)
            << go->path() << " \"" << text->text << "\" is " << text->PixelSize() << " px";
    }
    EXPECT_GT(texts, 40);
}

INSTANTIATE_TEST_SUITE_P(FourLevels, LevelTextSizeTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return "Level" + std::to_string(info.index + 1);
                         });

}  // namespace

}  // namespace sk
