// The scenario runner (stallkeeper-sim's engine) on the busiest level (see
// BusiestLevel.h): how many game seconds it plays per second of wall time. Each
// iteration runs the level's setup alone, then the setup and ten game minutes, and
// takes the difference, so that only the playing counts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "BusiestLevel.h"
#include "platform/backends/headless/ScriptRunner.h"

namespace sk {

namespace {

constexpr double kPlayed = 600;  // game seconds

double RunScript(const std::string& script, benchmark::State& state) {
    std::ostringstream out, err;
    std::istringstream in(script);
    ScriptRunner runner(RunnerOptions{}, out, err);
    auto start = std::chrono::steady_clock::now();
    int status = runner.Run(in);
    auto end = std::chrono::steady_clock::now();
    if (status != ScriptRunner::kOk)
        state.SkipWithError(("the script failed: " + err.str()).c_str());
    return std::chrono::duration<double>(end - start).count();
}

void BM_RunnerOnBusiestLevel(benchmark::State& state) {
    bench::QuietLog quiet;
    const std::string setup = bench::BusiestLevelScript();
    const std::string played = setup + "advance " + std::to_string(int(kPlayed)) + "\n";
    double total = 0;
    for (auto _ : state) {
        double playing = RunScript(played, state) - RunScript(setup, state);
        state.SetIterationTime(playing);
        total += playing;
    }
    state.counters["x_real_time"] = kPlayed * double(state.iterations()) / total;
    state.counters["frames"] = kPlayed * 60;
}
BENCHMARK(BM_RunnerOnBusiestLevel)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace sk

BENCHMARK_MAIN();
