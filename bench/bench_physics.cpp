// The trigger-contact step of a frame with many trigger volumes that touch nothing:
// on a grid, and scattered at random over the same area. The frame holds nothing
// else, so its time is the contact step's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/scene/Engine.h"

namespace sk {

namespace {

constexpr float kStep = 1.0f / 60;

void AddVolume(int i, Vector3 at) {
    GameObject& go = GameObject::Create("Volume" + std::to_string(i));
    go.transform().localPosition = at;
    go.AddComponent<BoxCollider>().isTrigger = true;
}

void Run(benchmark::State& state, Engine& engine) {
    engine.Frame(kStep);
    if (engine.Module<PhysicsModule>().contactCount() != 0) {
        state.SkipWithError("the volumes touch");
        return;
    }
    for (auto _ : state) engine.Frame(kStep);
    state.counters["colliders"] = double(engine.Module<PhysicsModule>().colliders().size());
}

// Unit boxes two units apart, 60 to a row.
void BM_TriggersOnAGrid(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < int(state.range(0)); ++i)
        AddVolume(i, {float(i % 60) * 2, 0, float(i / 60) * 2});
    Run(state, engine);
}
BENCHMARK(BM_TriggersOnAGrid)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Unit boxes at random cells of a grid twice as fine, one box to a cell at most, so
// that neighbours may be as close as a box's own size but never touch.
void BM_TriggersScattered(benchmark::State& state) {
    Engine engine;
    const int count = int(state.range(0));
    const int side = 160;
    std::vector<bool> taken(size_t(side * side), false);
    uint64_t seed = 7;
    for (int placed = 0; placed < count;) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        int cell = int((seed >> 33) % uint64_t(side * side));
        int cx = cell % side, cz = cell / side;
        // Keep a free cell between boxes: a box and its 8 neighbours' cells.
        bool free = true;
        for (int dz = -1; dz <= 1 && free; ++dz)
            for (int dx = -1; dx <= 1 && free; ++dx) {
                int x = cx + dx, z = cz + dz;
                if (x >= 0 && z >= 0 && x < side && z < side && taken[size_t(z * side + x)])
                    free = false;
            }
        if (!free) continue;
        taken[size_t(cell)] = true;
        AddVolume(placed++, {float(cx) * 1.05f, 0, float(cz) * 1.05f});
    }
    Run(state, engine);
}
BENCHMARK(BM_TriggersScattered)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace sk

BENCHMARK_MAIN();
