// Cost of one frame of a real level, headless, in each phase of the game, as a share of a 60 Hz
// frame budget (16.7 ms), and the speed of the automatic player in game seconds per wall second.
// Aim: under 1% of the budget per frame, and over 1000x real time.
//
//   BM_LevelFrame/vehicle   the biggest level (the last one) in its vehicle phase, every cradle
//                           resting, the camera settled: one frame.
//   BM_LevelFrame/house     the same level in its house phase, every product in its room, the
//                           continue button shown: one frame.
//                           Both also report the mean time of each of the frame's twelve steps
//                           from the engine's frame profile (time_us, input_us, ... destruction_us).
//   BM_AutoplayAllLevels    the automatic player over every level of the main scene, from the
//                           launch to the last win. Counters: game_s_per_wall_s, the share of
//                           the wall time the player spends deciding (player_share_pct), and the mean
//                           frame cost of each phase as it was played (vehicle_frame_us,
//                           house_frame_us, screens_frame_us: loads, curtains, start and end
//                           screens) with its share of the budget (*_budget_pct).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/autoplay/Autoplayer.h"
#include "engine/assets/SceneFiles.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"
#include "game/gameplay/GameManager.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using Nestwork::GameManager;
using Nestwork::GameState;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

constexpr float DT = 1.0f / 60.0f;
constexpr double BUDGET_MICROS = 1e6 / 60.0;

enum class Phase { Screens, Vehicle, House };

Phase PhaseNow() {
    GameController* game = GameController::Instance();
    GameManager* manager = GameManager::Instance();
    if (!game || !manager || !game->IsGameStarted()) return Phase::Screens;
    return manager->State() == GameState::House ? Phase::House : Phase::Vehicle;
}

// A launch of the game on a fresh data folder: the main scene loaded, nothing stepped yet.
struct Launch {
    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> engine;

    Launch() {
        RegisterGameTypes();
        engine::Log::SetConsoleEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "nestwork_bench_XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
        engine =
            std::make_unique<engine::Engine>(engine::EngineOptions{.dataFolder = folder.string(), .seed = 5});
        std::string error;
        if (!engine::LoadStartScene(*engine, "scenes/main.scene.json", error)) engine::Log::Error(error);
    }
    ~Launch() {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    int LevelCount() const {
        LevelManager* levels = LevelManager::Instance();
        return levels ? static_cast<int>(levels->Levels.size()) : 0;
    }
};

// Plays the last level with the automatic player up to the first frame at which `reached` holds,
// then stops the player there.
bool PlayLastLevelUntil(Launch& launch, const std::function<bool()>& reached) {
    GameController* game = GameController::Instance();
    if (!game || launch.LevelCount() == 0) return false;
    game->SetLevel(launch.LevelCount() - 1);  // before the level manager starts: it loads this one
    Nestwork::Autoplay::AutoplayOptions options;
    options.stepFrame = [&](engine::Engine& e, float dt) {
        e.Step(dt);
        if (reached()) e.Application().quitRequested = true;
    };
    Nestwork::Autoplay::Autoplayer player(*launch.engine, options);
    player.Run();
    const bool ok = reached();
    launch.engine->Application().quitRequested = false;
    return ok;
}

// Steps the frame as often as the benchmark asks; reports its share of the 60 Hz budget in
// percent (100 x mean frame time / budget), and the mean time of each of the frame's steps from
// the engine's frame profile (<step>_us, e.g. fixed_steps_us).
void StepFrames(benchmark::State& state, engine::Engine& engine) {
    double micros = 0.0;
    std::array<double, engine::FrameProfile::STEP_COUNT> stepSeconds{};
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.Step(DT);
        micros += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        const engine::FrameProfile& profile = engine.Profile();
        for (int i = 0; i < engine::FrameProfile::STEP_COUNT; ++i) stepSeconds[i] += profile.lastSeconds[i];
    }
    const double frames = static_cast<double>(state.iterations());
    const double mean = state.iterations() ? micros / frames : 0.0;
    state.counters["frame_us"] = mean;
    state.counters["budget_pct"] = 100.0 * mean / BUDGET_MICROS;
    for (int i = 0; i < engine::FrameProfile::STEP_COUNT; ++i) {
        const std::string key(engine::FrameProfile::StepKey(static_cast<engine::FrameStep>(i)));
        state.counters[key + "_us"] = state.iterations() ? 1e6 * stepSeconds[i] / frames : 0.0;
    }
}

void BM_LevelFrame_Vehicle(benchmark::State& state) {
    Launch launch;
    auto* brain = launch.engine->FindObjectOfType<engine::CameraBrain>();
    const bool ok = PlayLastLevelUntil(
        launch, [&] { return PhaseNow() == Phase::Vehicle && brain && !brain->IsBlending(); });
    if (!ok) {
        state.SkipWithError("the vehicle phase of the last level was not reached");
        return;
    }
    StepFrames(state, *launch.engine);
}
BENCHMARK(BM_LevelFrame_Vehicle)->Name("BM_LevelFrame/vehicle")->Unit(benchmark::kMicrosecond);

void BM_LevelFrame_House(benchmark::State& state) {
    Launch launch;
    const bool ok = PlayLastLevelUntil(launch, [] {
        GameManager* manager = GameManager::Instance();
        return PhaseNow() == Phase::House && manager->IsHouseComplete();
    });
    if (!ok) {
        state.SkipWithError("the completed house of the last level was not reached");
        return;
    }
    StepFrames(state, *launch.engine);
}
BENCHMARK(BM_LevelFrame_House)->Name("BM_LevelFrame/house")->Unit(benchmark::kMicrosecond);

void BM_AutoplayAllLevels(benchmark::State& state) {
    double wall = 0.0, game = 0.0;
    double phaseMicros[3] = {0, 0, 0};
    long long phaseFrames[3] = {0, 0, 0};
    int lost = 0;
    for (auto _ : state) {
        Launch launch;
        const int levels = launch.LevelCount();
        Nestwork::Autoplay::AutoplayOptions options;
        options.levels = levels;
        options.stepFrame = [&](engine::Engine& e, float dt) {
            const int phase = static_cast<int>(PhaseNow());
            const auto start = Clock::now();
            e.Step(dt);
            phaseMicros[phase] += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            ++phaseFrames[phase];
        };
        Nestwork::Autoplay::Autoplayer player(*launch.engine, options);
        const auto start = Clock::now();
        const auto reports = player.Run();
        wall += std::chrono::duration<double>(Clock::now() - start).count();
        game += player.GameSeconds();
        for (const auto& r : reports) lost += !r.won;
        lost += levels - static_cast<int>(reports.size());
    }
    if (lost > 0) state.SkipWithError("the automatic player lost a level");
    state.counters["game_s_per_wall_s"] = game / wall;
    const double stepping = (phaseMicros[0] + phaseMicros[1] + phaseMicros[2]) * 1e-6;
    state.counters["player_share_pct"] = wall > 0.0 ? 100.0 * (wall - stepping) / wall : 0.0;
    const char* names[3] = {"screens", "vehicle", "house"};
    for (int p = 0; p < 3; ++p) {
        const double mean = phaseFrames[p] ? phaseMicros[p] / static_cast<double>(phaseFrames[p]) : 0.0;
        state.counters[std::string(names[p]) + "_frame_us"] = mean;
        state.counters[std::string(names[p]) + "_budget_pct"] = 100.0 * mean / BUDGET_MICROS;
    }
}
BENCHMARK(BM_AutoplayAllLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
