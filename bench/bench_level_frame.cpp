// The busiest level frame, drawn against updated: the last level with every stand
// bought, at its maximum level and with all its service points open, every power-up
// card bought, and the floor busy for a minute of game time. "Draw" is the CPU
// side of a frame's picture: the walk of the scene into the draw list (shapes,
// lights, world and screen UI, every command built); "Update" is the game's frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "boosts/AbstractParent.h"
#include "floor/CustomerDataScript.h"
#include "floor/RemoveCashierBox.h"
#include "platform/ui/Button.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/Prefs.h"
#include "platform/core/Scene.h"
#include "platform/input/Screen.h"
#include "platform/draw/DrawList.h"
#include "platform/draw/SceneDrawList.h"
#include "state/ItemNames.h"
#if SK_BENCH_OFFSCREEN
#include "platform/backends/sdl/OffscreenRenderer.h"
#endif
#include "stands/MainMachine.h"
#include "state/SO_LVL.h"

namespace sk {

namespace {

constexpr const char* kScene = "TenvorGameScene 4";
constexpr float kStep = 1.0f / 60;
constexpr int kWidth = 720, kHeight = 1280;

template <class T>
std::vector<T*> All(Engine& engine) {
    std::vector<T*> out;
    for (GameObject* go : engine.activeScene()->allObjects())
        if (auto* c = go->GetComponent<T>(); c && go->activeInHierarchy()) out.push_back(c);
    return out;
}

void Run(Engine& engine, float seconds) {
    for (int i = 0; i < int(seconds / kStep); ++i) engine.Frame(kStep);
}

void Tap(Engine& engine, Vector3 world) {
    Camera* cam = Camera::main();
    if (!cam) return;
    Vector3 s = cam->WorldToScreenPoint(world);
    engine.Module<InputModule>().SetPointer(true, {s.x, s.y});
    engine.Frame(kStep);
    engine.Module<InputModule>().SetPointer(false, {s.x, s.y});
    engine.Frame(kStep);
}

// Returns an error text, or empty when the level is as busy as it gets.
std::string BuildBusiestLevel(Engine& engine) {
    Screen::SetSize(kWidth, kHeight);
    engine.LoadSceneNow(kScene);
    // What a player who bought every stand and took it to the top has stored.
    for (GameObject* go : engine.activeScene()->allObjects()) {
        auto* m = go->GetComponent<MainMachine>();
        if (!m || !m->levleSo) continue;
        std::string item = ItemNameText(m->GetItemName());
        Prefs::SetString(go->name + "isunlock", go->name);
        Prefs::SetInt(item, m->levleSo->machineMaxLevel);
        for (size_t n = 1; n <= m->GetMachinePointsList().size(); ++n)
            Prefs::SetInt(item + "point" + std::to_string(n), 1);
    }
    Prefs::SetInt("start", 1);
    Prefs::SetInt(std::string("OLS") + kScene, 1);
    Prefs::SetInt("totalCoinPref_high", 0);
    Prefs::SetInt("totalCoinPref_low", 2000000000);
    engine.LoadSceneNow(kScene);
    Run(engine, 1);

    // The cards take clicks once their menu has been open.
    GameObject* menuButton = GameObject::Find("HUD/MenuButtons/PowerUpsButton");
    if (!menuButton || !menuButton->GetComponent<Button>()) return "no power-up menu button";
    menuButton->GetComponent<Button>()->onClick.Invoke(menuButton->GetComponent<Button>());
    Run(engine, 0.5f);
    std::vector<AbstractParent*> cards;
    for (GameObject* go : engine.activeScene()->allObjects())
        if (auto* card = go->GetComponent<AbstractParent>()) cards.push_back(card);
    if (cards.empty()) return "the level has no power-up cards";
    for (AbstractParent* card : cards)
        if (Button* b = card->button.get()) b->onClick.Invoke(b);
    Run(engine, 1);
    for (AbstractParent* card : cards)
        if (card->LoadPref() != 1) return "a power-up card was not bought: " + card->name();
    // Hired cashiers wait in their crates until tapped.
    for (RemoveCashierBox* crate : All<RemoveCashierBox>(engine))
        if (GameObject* box = crate->box.get(); box && box->activeInHierarchy())
            Tap(engine, box->transform().position() + Vector3(0, 1, 0));
    Run(engine, 60);
    if (All<CustomerDataScript>(engine).size() < 3) return "the floor is not busy";
    return {};
}

struct Level {
    Engine engine;
    std::string error;
    Level() { error = BuildBusiestLevel(engine); }
};

Level& Busiest() {
    static Level level;
    return level;
}

void Counters(benchmark::State& state, const DrawList& list) {
    size_t commands = list.screenUi.commands.size();
    for (const UiLayer& l : list.worldUi) commands += l.commands.size();
    state.counters["shapes"] = double(list.meshes.size());
    state.counters["worldUi"] = double(list.worldUi.size());
    state.counters["uiCommands"] = double(commands);
    state.counters["customers"] = double(All<CustomerDataScript>(Busiest().engine).size());
}

void BM_BusiestLevelDraw(benchmark::State& state) {
    Level& level = Busiest();
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    DrawList list;
    for (auto _ : state) {
        BuildDrawList(list, kWidth, kHeight);
        benchmark::DoNotOptimize(list.meshes.data());
    }
    Counters(state, list);
}
BENCHMARK(BM_BusiestLevelDraw)->Unit(benchmark::kMicrosecond);

void BM_BusiestLevelUpdate(benchmark::State& state) {
    Level& level = Busiest();
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    for (auto _ : state) level.engine.Frame(kStep);
    DrawList list;
    BuildDrawList(list, kWidth, kHeight);
    Counters(state, list);
}
BENCHMARK(BM_BusiestLevelUpdate)->Unit(benchmark::kMicrosecond);

#if SK_BENCH_OFFSCREEN
// The same frame's whole picture, drawn offscreen and read back: the GPU's work
// too, which on a machine without one is Mesa's software rasteriser.
void BM_BusiestLevelPicture(benchmark::State& state) {
    Level& level = Busiest();
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    OffscreenRenderer renderer(kWidth, kHeight);
    for (auto _ : state) {
        renderer.Render();
        benchmark::DoNotOptimize(renderer.Snapshot().rows.data());
    }
    Counters(state, renderer.lastList());
}
BENCHMARK(BM_BusiestLevelPicture)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

}  // namespace sk

BENCHMARK_MAIN();
