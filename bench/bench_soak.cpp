// Memory over a long session: the automatic players play 1,000 levels of each game in one launch
// (the house game, the runner and the idle samples; past their last level the games repeat
// levels, as a player's would), and resident memory is read after levels 1, 10, 100, 300 and
// 1,000. Aim: flat after a warm-up: rss_mb_1000 within 1 MB of rss_mb_100 (growth_mb).
//
// Counters (MB): rss_mb_N, the process's resident memory after level N; heap_mb_N, the bytes
// the program holds from malloc then (what the program keeps, without the allocator's own
// caches and free lists); growth_mb = rss_mb_1000 - rss_mb_100, heap_growth_mb likewise.
// Over longer sessions the heap levels off once the analytics outbox holds its 10,000 reports
// (about level 2,500 of the house game: four reports a level); resident memory then still creeps
// by about half a megabyte per 1,000 levels, which is memory the allocator keeps after frees,
// not memory the program holds (heap_mb stays flat).
// A lost level is restarted with the fail panel's restart, as a player would, and counted (lost): the
// memory of a session, not the player's skill, is measured here.
// Run one game with --benchmark_filter=BM_Soak/house (or runner, idle).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/autoplay/Autoplayer.h"
#include "app/autoplay/IdleAutoplayer.h"
#include "app/autoplay/RunnerAutoplayer.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "template/managers/GameController.h"
#include "template/ui/LevelEndUIController.h"

namespace {

constexpr int LEVELS = 1000;
const int SAMPLES[] = {1, 10, 100, 300, 1000};

double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double HeapMb() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// A launch of one game on a fresh data folder, its scene loaded.
struct Launch {
    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> engine;
    bool loaded = false;

    explicit Launch(const std::string& scene) {
        RegisterGameTypes();
        engine::Log::SetConsoleEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "nestwork_soak_XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder = pattern;
        engine =
            std::make_unique<engine::Engine>(engine::EngineOptions{.dataFolder = folder.string(), .seed = 5});
        std::string error;
        loaded = engine::LoadStartScene(*engine, scene, error);
        if (!loaded) engine::Log::Error(error);
    }
    ~Launch() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

// Records memory after the levels of SAMPLES; `level` is 1-based.
struct Samples {
    std::map<int, std::pair<double, double>> at;  // level -> (resident, heap)
    void After(int level) {
        for (int s : SAMPLES)
            if (level == s) at[s] = {ResidentMb(), HeapMb()};
    }
    void Report(benchmark::State& state, int played, int lost) const {
        state.counters["lost"] = lost;
        for (const auto& [level, mb] : at) {
            state.counters["rss_mb_" + std::to_string(level)] = mb.first;
            state.counters["heap_mb_" + std::to_string(level)] = mb.second;
        }
        if (at.count(100) && at.count(LEVELS)) {
            state.counters["growth_mb"] = at.at(LEVELS).first - at.at(100).first;
            state.counters["heap_growth_mb"] = at.at(LEVELS).second - at.at(100).second;
        }
        state.counters["levels"] = played;  // the samples past it are missing when it is short of 1,000
    }
};

// Plays until LEVELS levels are won: play(remaining) plays up to that many and gives the wins
// and whether it stopped on a loss; a loss restarts the level. Gives up after 5 losses in a row.
template <class Play>
void PlayAll(benchmark::State& state, engine::Engine& engine, Samples& samples, Play&& play) {
    int won = 0, lost = 0, lostInARow = 0;
    while (won < LEVELS && lostInARow < 5) {
        bool stoppedOnLoss = false;
        const int before = won;
        play(LEVELS - won, won, stoppedOnLoss);
        if (!stoppedOnLoss) break;
        ++lost;
        lostInARow = won > before ? 1 : lostInARow + 1;
        // The fail panel's restart, once its taps are taken (a second on).
        engine.StepFrames(60);
        if (auto* end = engine.FindObjectOfType<TamberTemplate::UI::LevelEndUIController>()) end->RestartLevel();
        engine.StepFrames(180);  // the reload behind the curtain, before the next player looks
    }
    samples.Report(state, won, lost);
}

void BM_SoakHouse(benchmark::State& state) {
    for (auto _ : state) {
        Launch launch("scenes/main.scene.json");
        Samples samples;
        PlayAll(state, *launch.engine, samples, [&](int levels, int& won, bool& lost) {
            Nestwork::Autoplay::AutoplayOptions options;
            options.levels = levels;
            Nestwork::Autoplay::Autoplayer player(*launch.engine, options);
            player.Run([&](const Nestwork::Autoplay::LevelReport& r) {
                won += r.won;
                lost = !r.won;
                if (r.won) samples.After(won);
            });
        });
    }
}
BENCHMARK(BM_SoakHouse)->Name("BM_Soak/house")->Unit(benchmark::kSecond)->Iterations(1);

void BM_SoakRunner(benchmark::State& state) {
    for (auto _ : state) {
        Launch launch("scenes/runner.scene.json");
        Samples samples;
        PlayAll(state, *launch.engine, samples, [&](int levels, int& won, bool& lost) {
            Nestwork::Autoplay::AutoplayOptions options;
            options.levels = levels;
            Nestwork::Autoplay::RunnerAutoplayer player(*launch.engine, options);
            player.Run([&](const Nestwork::Autoplay::TrackReport& r) {
                won += r.won;
                lost = !r.won;
                if (r.won) samples.After(won);
            });
        });
    }
}
BENCHMARK(BM_SoakRunner)->Name("BM_Soak/runner")->Unit(benchmark::kSecond)->Iterations(1);

void BM_SoakIdle(benchmark::State& state) {
    for (auto _ : state) {
        Launch launch("scenes/idle.scene.json");
        Samples samples;
        PlayAll(state, *launch.engine, samples, [&](int levels, int& won, bool& lost) {
            Nestwork::Autoplay::IdleAutoplayOptions options;
            options.levels = levels;
            Nestwork::Autoplay::IdleAutoplayer player(*launch.engine, options);
            player.Run({}, [&](const Nestwork::Autoplay::IdleLevelReport& r) {
                won += r.won;
                lost = !r.won;
                if (r.won) samples.After(won);
            });
        });
    }
}
BENCHMARK(BM_SoakIdle)->Name("BM_Soak/idle")->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
