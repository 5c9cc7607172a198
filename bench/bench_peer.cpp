// The workload of the peer benchmark (README.md, "Against the peer engine"), on this
// engine: N movers, each with a routine that tweens its object along a loop of four
// waypoints, moving (1.0 s, linear) and turning (0.2 s, out-quad) on each leg and
// awaiting both tweens' completion before the next; plus N routines that each wait a
// random 0.2-2.0 s, again and again. Frames step a fixed 1/60 s; 60 frames warm up,
// then 600 are timed. The counters say how much work was done from the start: legs
// completed and wake-ups of the waiting routines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Random.h"
#include "platform/tween/Tween.h"

namespace sk {

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kWarmFrames = 60;
constexpr int kTimedFrames = 600;

const Vector3 kWaypoints[4] = {{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 5}};

int64_t legs = 0;
int64_t wakeUps = 0;

class Mover : public Component {
    SK_TYPE(Mover)
public:
    int firstLeg = 0;
    void Start() override { StartCoroutine(Legs(firstLeg)); }
    template <class V>
    void Reflect(V&) {}

private:
    Routine Legs(int k) {
        for (;;) {
            TweenHandle move =
                Tweens::Move(transform(), kWaypoints[(k + 1) % 4], 1.0f).SetEase(Ease::Linear);
            TweenHandle turn =
                Tweens::Rotate(transform(), {0, 90.0f * float(k), 0}, 0.2f).SetEase(Ease::OutQuad);
            // Both done: the turn ends first.
            co_await WaitForCompletion(turn);
            co_await WaitForCompletion(move);
            ++legs;
            k = (k + 1) % 4;
        }
    }
};
SK_REGISTER_COMPONENT(Mover, 0);

class Waiters : public Component {
    SK_TYPE(Waiters)
public:
    int count = 0;
    void Start() override {
        for (int i = 0; i < count; ++i) StartCoroutine(WaitLoop());
    }
    template <class V>
    void Reflect(V&) {}

private:
    static Routine WaitLoop() {
        for (;;) {
            co_await WaitForSeconds{Random::Range(0.2f, 2.0f)};
            ++wakeUps;
        }
    }
};
SK_REGISTER_COMPONENT(Waiters, 0);

void BM_PeerWorkload(benchmark::State& state) {
    const int n = int(state.range(0));
    Engine engine(EngineConfig{{}, 1});
    legs = wakeUps = 0;
    for (int i = 0; i < n; ++i)
        GameObject::Create("Mover" + std::to_string(i)).AddComponent<Mover>().firstLeg = i % 4;
    GameObject::Create("Waiters").AddComponent<Waiters>().count = n;
    for (int i = 0; i < kWarmFrames; ++i) engine.Frame(kStep);
    for (auto _ : state) engine.Frame(kStep);
    if (engine.routineCount() != size_t(2 * n)) state.SkipWithError("routines were lost");
    state.counters["legs"] = double(legs);
    state.counters["wakeups"] = double(wakeUps);
    state.counters["tweens"] = double(engine.Module<TweenManager>().activeCount());
}
BENCHMARK(BM_PeerWorkload)
    ->Arg(2000)
    ->Arg(20000)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace sk

BENCHMARK_MAIN();
