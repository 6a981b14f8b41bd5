// Cost of one headless frame of the runner sample with a crowd of 1,000 followers, as a share of
// a 60 Hz frame budget (16.7 ms), and the heap allocations of each frame. Aim: at most 2% of the
// budget (333 us) per frame, and no allocation per frame once the crowd exists.
//
//   BM_CrowdThroughMultiplyGate  the runner scene's first track, its run started, 1,000 followers
//                                around the runner a little before a "x 2" gate as wide as the
//                                track: the frames in which the crowd runs through it, every
//                                follower is handled as it arrives and the copies come out one a
//                                frame. Counters: followers at the end, copies made, allocations
//                                per frame (the copies' own objects included), budget share.
//   BM_CrowdRunning              the same crowd on open track (nothing to meet): allocations per
//                                frame must be 0.
//   BM_CrowdWindowed/N           N followers running on open track in a window (a real X window
//                                when DISPLAY is set, e.g. under Xvfb, else SDL's offscreen one):
//                                the whole frame (events, step, drawing, present), with the draw
//                                calls; 1,000 followers should cost about what 10 cost.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <new>
#include <string>

#include "AllocationCounter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"
#include "samples/runner/Collectible.h"
#include "samples/runner/Crowd.h"
#include "samples/runner/CrowdHazard.h"
#include "samples/runner/RunnerLevel.h"
#include "template/controllers/SimpleRunnerController.h"
#include "template/helper/OperatorGate.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace {

using Samples::Runner::Crowd;
using Samples::Runner::RunnerLevel;
using TamberTemplate::Helper::OperatorGate;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

using Clock = std::chrono::steady_clock;
constexpr float DT = 1.0f / 60.0f;
constexpr double BUDGET_MICROS = 1e6 / 60.0;
constexpr int FOLLOWERS = 1000;
constexpr int FRAMES = 240;  // four seconds: the crowd's front half through the gate

// The runner scene on a fresh data folder, its first track running, the crowd grown to
// FOLLOWERS. With a gate, the track's own gates, hazards and coins are cleared and one "x 2"
// gate as wide as the track stands 12 units ahead of the runner.
struct CrowdScene {
    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> engine;
    engine::Ref<Crowd> crowd;
    engine::Ref<OperatorGate> gate;
    std::unique_ptr<engine::platform::Window> window;

    // One frame: with a window, its events before the step and the picture after it.
    void Frame() {
        if (window) window->PollEvents();
        engine->Step(DT);
        if (window) window->Present();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    explicit CrowdScene(bool withGate, int followers = FOLLOWERS, bool windowed = false) {
        RegisterGameTypes();
        engine::Log::SetConsoleEnabled(false);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nestwork_bench_crowd_XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
        engine =
            std::make_unique<engine::Engine>(engine::EngineOptions{.dataFolder = folder.string(), .seed = 3});
        if (windowed) {
            if (!engine::platform::HasDisplay()) engine::platform::UseOffscreenVideoDriver();
            engine::platform::WindowOptions options;
            options.audio = false;
            window = std::make_unique<engine::platform::Window>(*engine, options);
            if (!window->IsOpen()) return;
            engine->Application().vSyncCount = 0;  // as fast as it draws
        }
        std::string error;
        if (!engine::LoadStartScene(*engine, "scenes/runner.scene.json", error)) engine::Log::Error(error);
        RunnerLevel* level = nullptr;
        for (int i = 0; i < 600 && !level; ++i) {
            Frame();
            LevelManager* levels = LevelManager::Instance();
            level = levels ? levels->ActiveLevelController<RunnerLevel>() : nullptr;
        }
        GameController* game = GameController::Instance();
        if (!level || !game) return;
        Frames(60);  // the curtain opens
        // Nothing on the track but the crowd and, when asked, the one gate.
        for (OperatorGate* g : level->GetComponentsInChildren<OperatorGate>())
            engine::Destroy(g->gameObject());
        for (auto* h : level->GetComponentsInChildren<Samples::Runner::CrowdHazard>())
            engine::Destroy(h->gameObject());
        for (auto* c : level->GetComponentsInChildren<Samples::Runner::Collectible>())
            engine::Destroy(c->gameObject());
        game->StartGame();
        crowd = level->crowd.Get();
        crowd->Spawn(followers - crowd->Count());
        Frames(90);  // the crowd gathers behind the runner
        if (withGate) {
            auto* prefab = engine->GetSystem<engine::AssetDatabase>().Load<engine::Template>(
                "samples/runner/gate.template.json");
            const float z = level->runner->transform()->Position().z + 12.0f;
            engine::GameObject* g =
                engine::Instantiate(*prefab, glm::vec3(0, 0, z), glm::quat(1, 0, 0, 0), level->gameObject());
            g->transform()->SetLocalScale({2.2f, 1.0f, 1.0f});
            gate = g->GetComponent<OperatorGate>();
        }
        Frames(2);
    }
    ~CrowdScene() {
        window.reset();
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void Report(benchmark::State& state, CrowdScene& s, long long allocations, int start, double wallMicros) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["followers"] = s.crowd ? s.crowd->Count() : 0;
    state.counters["copies_made"] = s.crowd ? s.crowd->Count() - start : 0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["budget_pct"] = wallMicros / frames / BUDGET_MICROS * 100.0;
}

void BM_CrowdThroughMultiplyGate(benchmark::State& state) {
    CrowdScene s(true);
    if (!s.crowd || !s.gate) {
        state.SkipWithError("the runner scene did not load");
        return;
    }
    const int start = s.crowd->Count();
    const long long before = nestwork_bench::g_allocations.load();
    const auto t0 = Clock::now();
    for (auto _ : state) s.engine->Step(DT);
    const double wall = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    Report(state, s, nestwork_bench::g_allocations.load() - before, start, wall);
}
BENCHMARK(BM_CrowdThroughMultiplyGate)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

void BM_CrowdRunning(benchmark::State& state) {
    CrowdScene s(false);
    if (!s.crowd) {
        state.SkipWithError("the runner scene did not load");
        return;
    }
    const int start = s.crowd->Count();
    const long long before = nestwork_bench::g_allocations.load();
    const auto t0 = Clock::now();
    for (auto _ : state) s.engine->Step(DT);
    const double wall = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    Report(state, s, nestwork_bench::g_allocations.load() - before, start, wall);
}
BENCHMARK(BM_CrowdRunning)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

void BM_CrowdWindowed(benchmark::State& state) {
    CrowdScene s(false, static_cast<int>(state.range(0)), true);
    if (!s.window || !s.window->IsOpen() || !s.crowd) {
        state.SkipWithError(s.window ? ("no window: " + s.window->Error()).c_str()
                                     : "the runner scene did not load");
        return;
    }
    const auto t0 = Clock::now();
    for (auto _ : state) s.Frame();
    const double wall = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    const double frames = static_cast<double>(state.iterations());
    engine::GlRenderer* r = s.engine->GetSystem<engine::RenderSystem>().Renderer();
    state.counters["followers"] = s.crowd->Count();
    state.counters["frame_ms"] = wall / frames / 1000.0;
    state.counters["draw_calls"] = r ? r->DrawCalls() : 0;
    state.SetLabel(s.window->VideoDriver());
}
BENCHMARK(BM_CrowdWindowed)->Arg(10)->Arg(1000)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
