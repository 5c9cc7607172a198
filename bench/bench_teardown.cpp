// What destroying costs: 20,000 objects, each with a component that updates, a
// routine, a delayed call and (every fourth) a trigger volume, torn down at once, as
// roots destroyed in one frame, as the children of one root, or as a whole engine;
// and one object destroyed among 20,000 that stay, which should cost what it owns.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"

namespace sk {

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kObjects = 20000;

class Busy : public Component {
    SK_TYPE(Busy)
public:
    void Start() override {
        StartCoroutine(Park());
        Invoke([] {}, 1e6f);
    }
    void Update() override { ++updates; }
    int64_t updates = 0;
    template <class V>
    void Reflect(V&) {}

private:
    static Routine Park() { co_await WaitForSeconds{1e6f}; }
};
SK_REGISTER_COMPONENT(Busy, 0);

GameObject& MakeBusy(int i, Transform* parent) {
    GameObject& go = GameObject::Create("Busy" + std::to_string(i), parent);
    go.transform().localPosition = {float(i % 200) * 3, 0, float(i / 200) * 3};
    go.AddComponent<Busy>();
    if (i % 4 == 0) go.AddComponent<BoxCollider>().isTrigger = true;
    return go;
}

void BM_DestroyRootsInOneFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        std::vector<GameObject*> roots;
        for (int i = 0; i < kObjects; ++i) roots.push_back(&MakeBusy(i, nullptr));
        engine->Frame(kStep);
        state.ResumeTiming();
        for (GameObject* go : roots) Destroy(*go);
        engine->Frame(kStep);
        state.PauseTiming();
        if (engine->routineCount() != 0) state.SkipWithError("routines were left");
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_DestroyRootsInOneFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DestroyOneRootWithManyChildren(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        GameObject& root = GameObject::Create("Root");
        for (int i = 0; i < kObjects; ++i) MakeBusy(i, &root.transform());
        engine->Frame(kStep);
        state.ResumeTiming();
        Destroy(root);
        engine->Frame(kStep);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_DestroyOneRootWithManyChildren)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole engine goes: every object's disable and destroy steps, the scenes freed.
void BM_EngineTeardown(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        for (int i = 0; i < kObjects; ++i) MakeBusy(i, nullptr);
        engine->Frame(kStep);
        state.ResumeTiming();
        engine.reset();
    }
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_EngineTeardown)->Unit(benchmark::kMillisecond)->Iterations(5);

// One object destroyed (and one made, to keep the count) per frame in a scene of
// 20,000 that stay, with their routines and calls: the frame's cost beyond the
// updates of the others is the one object's.
void BM_DestroyOneAmongMany(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> objects;
    for (int i = 0; i < kObjects; ++i) objects.push_back(&MakeBusy(i, nullptr));
    engine.Frame(kStep);
    size_t next = 0;
    for (auto _ : state) {
        Destroy(*objects[next]);
        objects[next] = &MakeBusy(int(next), nullptr);
        next = (next + 1) % objects.size();
        engine.Frame(kStep);
    }
    state.counters["routines"] = double(engine.routineCount());
}
BENCHMARK(BM_DestroyOneAmongMany)->Unit(benchmark::kMicrosecond);

// The same scene with nothing destroyed, for the difference.
void BM_FrameOfMany(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kObjects; ++i) MakeBusy(i, nullptr);
    engine.Frame(kStep);
    for (auto _ : state) engine.Frame(kStep);
}
BENCHMARK(BM_FrameOfMany)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace sk

BENCHMARK_MAIN();
