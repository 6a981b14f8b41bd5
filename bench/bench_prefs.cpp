// Preferences throughput: durable writes (each one committed and fsynced before it returns) and
// reads, on a file in the temporary folder, with the in-memory store as the baseline. Each write
// stores a new value; rewriting an identical value is cheaper, as SQLite then has nothing to sync.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/Preferences.h"

namespace {

namespace fs = std::filesystem;

// A fresh data folder for one benchmark, removed when it ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "bench_prefs_XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempFolder() { fs::remove_all(_path); }
    std::string Path() const { return _path.string(); }

private:
    fs::path _path;
};

constexpr int KEYS = 64;

std::string KeyOf(int i) {
    return "key_" + std::to_string(i % KEYS);
}

void BM_DurableSetInt(benchmark::State& state) {
    TempFolder folder;
    engine::Preferences prefs(folder.Path());
    if (!prefs.IsPersistent()) state.SkipWithError("cannot open the store in the temp folder");
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs.SetInt(KeyOf(i), i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DurableSetInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DurableSetString(benchmark::State& state) {
    TempFolder folder;
    engine::Preferences prefs(folder.Path());
    // Each write changes the value: SQLite skips rewriting a row whose bytes are unchanged.
    std::string value(256, 'v');
    int i = 0;
    for (auto _ : state) {
        value.replace(0, 12, fmt::format("{:012}", i));
        benchmark::DoNotOptimize(prefs.SetString(KeyOf(i), value));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DurableSetString)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    TempFolder folder;
    engine::Preferences prefs(folder.Path());
    for (int i = 0; i < KEYS; ++i) prefs.SetInt(KeyOf(i), i);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetInt(KeyOf(i++), -1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
    TempFolder folder;
    engine::Preferences prefs(folder.Path());
    for (int i = 0; i < KEYS; ++i) prefs.SetString(KeyOf(i), std::string(256, 'v'));
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetString(KeyOf(i++)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetString);

// The same write with no disk behind it: the cost of SQLite itself, for comparison.
void BM_InMemorySetInt(benchmark::State& state) {
    TempFolder folder;
    fs::path blocked = fs::path(folder.Path()) / "blocker";
    {
        std::FILE* f = std::fopen(blocked.c_str(), "w");
        if (f) std::fclose(f);
    }
    engine::Preferences prefs((blocked / "data").string());  // cannot open: runs in memory
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs.SetInt(KeyOf(i), i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InMemorySetInt);

}  // namespace

BENCHMARK_MAIN();
