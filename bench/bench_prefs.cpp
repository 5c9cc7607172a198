// Write rate of the on-disk preferences store: each SetInt is its own commit.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/SqlitePrefsStore.h"

namespace {

namespace fs = std::filesystem;

void BM_SqlitePrefsSetInt(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "sk-bench-prefs-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("cannot create a temporary directory");
        return;
    }
    const fs::path dir = pattern;
    constexpr int kWrites = 10'000;
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back("key" + std::to_string(i));
    {
        sk::SqlitePrefsStore store(dir);
        for (auto _ : state) {
            for (int i = 0; i < kWrites; ++i) store.SetInt(keys[size_t(i) % keys.size()], i);
        }
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
    fs::remove_all(dir);
}
BENCHMARK(BM_SqlitePrefsSetInt)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
