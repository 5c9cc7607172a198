// One engine frame of a busy scene: 2,000 objects each moving on an endless tween
// and each carrying a routine parked on a long wait.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tween.h"

namespace sk {

namespace {

class ParkedRoutine : public Component {
    SK_TYPE(ParkedRoutine)
public:
    void Start() override { StartCoroutine(Park()); }
    template <class V>
    void Reflect(V&) {}

private:
    static Routine Park() { co_await WaitForSeconds{1e6f}; }
};
SK_REGISTER_COMPONENT(ParkedRoutine, 0);

void BM_Frame(benchmark::State& state) {
    const int count = int(state.range(0));
    Engine engine;
    for (int i = 0; i < count; ++i) {
        GameObject& go = engine.CreateObject("Mover" + std::to_string(i), nullptr);
        go.AddComponent<ParkedRoutine>();
        float x = float(i % 50);
        Tweens::Move(go.transform(), {x, 1, float(i / 50)}, 1.5f).SetLoops(-1, LoopType::Yoyo);
    }
    engine.Frame(1.0f / 60);  // runs the Starts, which park the routines
    if (engine.routineCount() != size_t(count) ||
        engine.Module<TweenManager>().activeCount() != size_t(count)) {
        state.SkipWithError("the scene is not set up as expected");
        return;
    }
    for (auto _ : state) engine.Frame(1.0f / 60);
    state.counters["tweens"] = double(engine.Module<TweenManager>().activeCount());
    state.counters["routines"] = double(engine.routineCount());
}
BENCHMARK(BM_Frame)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The tween step alone, without the rest of the frame.
void BM_TweenStep(benchmark::State& state) {
    const int count = int(state.range(0));
    Engine engine;
    for (int i = 0; i < count; ++i) {
        GameObject& go = engine.CreateObject("Mover", nullptr);
        Tweens::Move(go.transform(), {float(i), 1, 0}, 1.5f).SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& tweens = engine.Module<TweenManager>();
    for (auto _ : state) tweens.Step(1.0f / 60, 1.0f / 60);
}
BENCHMARK(BM_TweenStep)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace sk

BENCHMARK_MAIN();
