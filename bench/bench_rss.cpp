// Memory over a long session: the busiest level (see BusiestLevel.h) played for 24
// game hours as the desktop game runs it (its preferences on disk, its journal kept
// to the latest lines), with the resident set size taken after every game hour. And
// the same as the headless runner runs it, whose journal keeps every line for its
// expectations to read.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BusiestLevel.h"
#include "platform/app/AppHost.h"
#include "platform/scene/Journal.h"
#include "platform/services/Analytics.h"

namespace sk {

namespace {

constexpr int kHours = 24;
constexpr int kFramesPerHour = 60 * 60 * 60;

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Session(benchmark::State& state, bool headless) {
    bench::QuietLog quiet;
    std::string pattern = (std::filesystem::temp_directory_path() / "sk-bench-rss-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    const std::filesystem::path dir = pattern;
    std::vector<double> rss;
    size_t journalLines = 0, analyticsEvents = 0;
    for (auto _ : state) {
        AppOptions options;
        options.dataDir = dir;
        options.headless = headless;
        AppHost host(options);
        Engine& engine = host.Start();
        bench::LoadBusiestLevel(engine);
        for (int hour = 0; hour < kHours; ++hour) {
            for (int i = 0; i < kFramesPerHour; ++i) host.Frame(1.0f / 60);
            rss.push_back(ResidentMegabytes());
        }
        journalLines = engine.Module<Journal>().lines().size();
        analyticsEvents = engine.Module<AnalyticsModule>().events().size();
        host.Stop();
    }
    std::filesystem::remove_all(dir);
    state.counters["rss_hour1_MB"] = rss.front();
    state.counters["rss_hour24_MB"] = rss.back();
    state.counters["growth_MB"] = rss.back() - rss.front();
    state.counters["peak_MB"] = *std::max_element(rss.begin(), rss.end());
    state.counters["journal_lines"] = double(journalLines);
    state.counters["analytics_events"] = double(analyticsEvents);
    std::string hours;
    for (double r : rss) hours += std::to_string(int(r * 10) / 10.0).substr(0, 5) + " ";
    state.SetLabel("MB by hour: " + hours);
}

void BM_DesktopSession24Hours(benchmark::State& state) {
    Session(state, false);
}
BENCHMARK(BM_DesktopSession24Hours)->Iterations(1)->Unit(benchmark::kSecond);

void BM_HeadlessSession24Hours(benchmark::State& state) {
    Session(state, true);
}
BENCHMARK(BM_HeadlessSession24Hours)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

}  // namespace sk

BENCHMARK_MAIN();
