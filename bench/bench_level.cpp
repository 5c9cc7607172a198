// One headless frame of the busiest level (see BusiestLevel.h), once it has run for
// two game minutes and customers fill it; and the same level with extra objects that
// used to cost in proportion to the scene: non-touching trigger volumes, and
// components that ask for the main camera every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "BusiestLevel.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "state/EconomyManager.h"

namespace sk {

namespace {

constexpr float kStep = 1.0f / 60;

class MainCameraCaller : public Component {
    SK_TYPE(MainCameraCaller)
public:
    void Update() override { found += Camera::main() != nullptr; }
    int64_t found = 0;
    template <class V>
    void Reflect(V&) {}
};
SK_REGISTER_COMPONENT(MainCameraCaller, 0);

void Warm(Engine& engine) {
    for (int i = 0; i < 2 * 60 * 60; ++i) engine.Frame(kStep);
}

void Report(benchmark::State& state, Engine& engine, int64_t coinsBefore) {
    size_t objects = 0;
    for (Scene* s : engine.loadedScenes()) objects += s->allObjects().size();
    state.counters["objects"] = double(objects);
    state.counters["colliders"] = double(engine.Module<PhysicsModule>().colliders().size());
    state.counters["routines"] = double(engine.routineCount());
    state.counters["tweens"] = double(engine.Module<TweenManager>().activeCount());
    // The game's own work: coins earned per game second over the timed frames.
    double seconds = double(state.iterations()) * kStep;
    state.counters["coins/s"] =
        double(EconomyManager::Instance->GetTotalCoins() - coinsBefore) / seconds;
}

void BM_BusiestLevelFrame(benchmark::State& state) {
    bench::QuietLog quiet;
    Engine engine;
    bench::LoadBusiestLevel(engine);
    Warm(engine);
    const int64_t coins = EconomyManager::Instance->GetTotalCoins();
    for (auto _ : state) engine.Frame(kStep);
    Report(state, engine, coins);
}
BENCHMARK(BM_BusiestLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The busiest level with N trigger volumes that touch nothing, on a grid beside the
// floor.
void BM_BusiestLevelWithTriggers(benchmark::State& state) {
    bench::QuietLog quiet;
    Engine engine;
    bench::LoadBusiestLevel(engine);
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::Create("Volume" + std::to_string(i));
        go.transform().localPosition = {100.0f + float(i % 60) * 2, 0, float(i / 60) * 2};
        auto& box = go.AddComponent<BoxCollider>();
        box.isTrigger = true;
    }
    Warm(engine);
    const int64_t coins = EconomyManager::Instance->GetTotalCoins();
    for (auto _ : state) engine.Frame(kStep);
    Report(state, engine, coins);
}
BENCHMARK(BM_BusiestLevelWithTriggers)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The busiest level with N more components asking for the main camera every frame.
void BM_BusiestLevelWithCameraCallers(benchmark::State& state) {
    bench::QuietLog quiet;
    Engine engine;
    bench::LoadBusiestLevel(engine);
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i)
        GameObject::Create("Caller" + std::to_string(i)).AddComponent<MainCameraCaller>();
    Warm(engine);
    const int64_t coins = EconomyManager::Instance->GetTotalCoins();
    for (auto _ : state) engine.Frame(kStep);
    Report(state, engine, coins);
}
BENCHMARK(BM_BusiestLevelWithCameraCallers)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace sk

BENCHMARK_MAIN();
