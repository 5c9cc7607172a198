// The on-disk preferences store: the write rate of writes outside a batch (each its
// own commit), and what a frame's commit costs with 0, 3 (an upgrade: the two coin
// halves and the level) or 25 writes in its batch.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/SqlitePrefsStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh store in a temporary directory, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "sk-bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            dir_ = pattern;
            store_.emplace(dir_);
        }
    }
    ~BenchStore() {
        store_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    sk::SqlitePrefsStore* get() { return store_ ? &*store_ : nullptr; }

private:
    fs::path dir_;
    std::optional<sk::SqlitePrefsStore> store_;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back("key" + std::to_string(i));
    return keys;
}

void BM_SqlitePrefsSetInt(benchmark::State& state) {
    BenchStore bench;
    sk::SqlitePrefsStore* store = bench.get();
    if (!store) return state.SkipWithError("cannot create a temporary directory");
    constexpr int kWrites = 10'000;
    const std::vector<std::string> keys = Keys();
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) store->SetInt(keys[size_t(i) % keys.size()], i);
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_SqlitePrefsSetInt)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame: a batch of `writes` writes and its commit.
void BM_SqlitePrefsFrameCommit(benchmark::State& state) {
    BenchStore bench;
    sk::SqlitePrefsStore* store = bench.get();
    if (!store) return state.SkipWithError("cannot create a temporary directory");
    const int writes = int(state.range(0));
    const std::vector<std::string> keys = Keys();
    int32_t value = 0;
    for (auto _ : state) {
        store->BeginBatch();
        for (int i = 0; i < writes; ++i) store->SetInt(keys[size_t(i) % keys.size()], ++value);
        store->CommitBatch();
    }
    state.SetItemsProcessed(state.iterations() * writes);
}
BENCHMARK(BM_SqlitePrefsFrameCommit)
    ->Arg(0)
    ->Arg(3)
    ->Arg(25)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
