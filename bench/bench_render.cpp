// bench_render: what a windowed frame costs under Mesa's llvmpipe, how long the game takes from
// process start to its first presented frame, and how much memory it holds after its level.
//
// Runs in an offscreen window (SDL's offscreen driver, 540 x 960, like the game's window). The
// level is the game's main scene when assets/scenes/main.scene.json exists (or the scene given
// with --scene=PATH), else a stand-in level built in code with the same kinds of content: ~150
// lit, shadowed primitives (house, rooms, boxes, products), outlined products, a particle
// system, and a UI pass of ~60 quads with text.
//
// Figures (counters of BM_WindowedFrame): startup_ms (process start to the first presented
// frame; from /proc, 10 ms resolution), main_to_frame_ms (from main()), rss_mb (resident
// memory after --warmup=N frames, default 60, in which the game loads its first level) split into rss_anon_mb
// (private: heap, buffers, JIT code) and rss_file_mb (mapped files: under llvmpipe mostly libLLVM's code,
// which a phone's GPU driver does not carry), draw_calls. Aims: startup under 400 ms, RSS under 64 MB.
//
// The floor, in the same run: BM_BareWindowFirstFrame starts bare_window (a bare SDL2 window with a
// GL 3.3 context presenting one cleared frame, no engine) and BM_GameFirstFrame starts this program
// with --first-frame-only (the game's start-up to its first presented frame, then its first level);
// each iteration is one fresh process, its time main() to the first presented frame. Between them,
// BM_BareWindowDrawingFirstFrame: the bare window drawing one depth-tested triangle with a shader
// program (bare_window --draw), the floor of private memory for anything that draws under this
// driver (llvmpipe sets up LLVM and compiles the first shaders: about 10.5 MB). Counters of
// the game's row: x_bare (its first frame over the bare window's), x_bare_level_ready (the level
// ready, at_level_ready_ms, over the bare window's first frame), anon_mb (private memory after
// the level), anon_over_bare_mb (that above the bare window's) and anon_over_drawing_mb (above
// the drawing bare window's), and that memory by owner
// (_mb*, from the engine's own counts, engine/core/MemoryTally.h, and /proc/self/smaps):
//   mb_libs            private pages of loaded libraries (relocations; the bare window has them too)
//   mb_heap            the C heap in use (mallinfo2), which the owners below share out:
//     mb_textures_cpu, mb_textures_gpu, mb_meshes_cpu, mb_meshes_gpu, mb_shadow_map, mb_fonts,
//     mb_audio, mb_physics, mb_log, mb_gl_driver (the driver's compiled shaders and variants)
//     mb_heap_other    the rest: scene objects, components, template prototypes, reflection
//                      tables, SDL's and the GL context's own heap, ImGui
//   mb_heap_free       held by the C heap but free
//   mb_other_anon      the rest of the private memory: stacks, the driver's own mappings (less
//                      heap blocks taken but never touched)
// and objects_scene / objects_templates: the game objects of the loaded scene and of the template
// prototypes the asset database holds (most of mb_heap_other's scene part).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFiles.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadProfile.h"
#include "engine/core/MemoryTally.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowOpening.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "game/GameTypes.h"
#include "template/managers/LevelManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds since this process started (from /proc; 1 / CLK_TCK resolution).
double SecondsSinceProcessStart() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    // Field 22 (starttime) is the 20th after the command name.
    for (int i = 0; i < 20 && rest >> field; ++i) {
    }
    const double start = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    double uptime = 0.0;
    std::ifstream("/proc/uptime") >> uptime;
    return uptime - start;
}

// A line of /proc/self/status in megabytes: "VmRSS:" (all resident memory), "RssAnon:" (heap and
// other private memory), "RssFile:" (mapped files: our libraries and, under llvmpipe, LLVM's code).
double ResidentMegabytes(const char* key = "VmRSS:") {
    std::ifstream status("/proc/self/status");
    const size_t n = std::strlen(key);
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, n, key) == 0) return std::stod(line.substr(n)) / 1024.0;
    return -1.0;
}

// Private (anonymous) pages inside mappings of files, in megabytes: what loaded libraries wrote
// (relocations, their data), from /proc/self/smaps.
double LibraryPrivateMegabytes() {
    std::ifstream smaps("/proc/self/smaps");
    double kb = 0.0;
    bool file = false;
    for (std::string line; std::getline(smaps, line);) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16)
            file = line.find('/') != std::string::npos;
        else if (file && line.compare(0, 10, "Anonymous:") == 0)
            kb += std::stod(line.substr(10));
    }
    return kb / 1024.0;
}

// The private memory after the level by owner, as " mb_<owner>=<MB>" words.
std::string MemoryByOwner(engine::Engine& e, double anonMb) {
    constexpr double MB = 1024.0 * 1024.0;
    std::string out;
    double owned = 0.0;
    for (int i = 0; i < engine::MemoryTally::OWNER_COUNT; ++i) {
        const auto owner = static_cast<engine::MemoryOwner>(i);
        const double mb = static_cast<double>(engine::MemoryTally::Bytes(owner)) / MB;
        owned += mb;
        out += fmt::format(" mb_{}={:.3f}", engine::MemoryTally::Key(owner), mb);
    }
    const double log = static_cast<double>(e.LogRecords().Bytes()) / MB;
    owned += log;
    const double heap = static_cast<double>(engine::MemoryTally::HeapInUse()) / MB;
    const double libs = LibraryPrivateMegabytes();
    out += fmt::format(" objects_scene={} objects_templates={}", e.ActiveScene().ObjectCount(),
                       e.GetSystem<engine::AssetDatabase>().TemplateScene().ObjectCount());
    out += fmt::format(
        " mb_log={:.3f} mb_heap={:.3f} mb_heap_other={:.3f} mb_heap_free={:.3f} mb_libs={:.3f}"
        " mb_other_anon={:.3f}",
        log, heap, heap - owned, static_cast<double>(engine::MemoryTally::HeapFree()) / MB, libs,
        anonMb - libs - heap);
    return out;
}

// The load profile's phases (engine/core/LoadProfile.h) at one moment, in milliseconds.
struct LoadPhases {
    double ms[engine::LoadProfile::PHASE_COUNT] = {};
    static LoadPhases Now() {
        LoadPhases p;
        for (int i = 0; i < engine::LoadProfile::PHASE_COUNT; ++i)
            p.ms[i] = engine::LoadProfile::Seconds(static_cast<engine::LoadPhase>(i)) * 1000.0;
        return p;
    }
    LoadPhases operator-(const LoadPhases& earlier) const {
        LoadPhases d;
        for (int i = 0; i < engine::LoadProfile::PHASE_COUNT; ++i) d.ms[i] = ms[i] - earlier.ms[i];
        return d;
    }
    // " <prefix><phase>_ms=<ms>" words, and their sum as <prefix>profiled_ms.
    std::string Words(const char* prefix) const {
        std::string out;
        double sum = 0.0;
        for (int i = 0; i < engine::LoadProfile::PHASE_COUNT; ++i) {
            out += fmt::format(" {}{}_ms={:.3f}", prefix, engine::LoadProfile::Key(static_cast<engine::LoadPhase>(i)),
                               ms[i]);
            sum += ms[i];
        }
        return out + fmt::format(" {}profiled_ms={:.3f}", prefix, sum);
    }
};

// The game's first level is built and a frame has drawn the scene.
bool LevelReady(engine::Engine& e) {
    const auto* levels = TamberTemplate::Managers::LevelManager::Instance();
    const engine::GlRenderer* renderer = e.GetSystem<engine::RenderSystem>().Renderer();
    return levels && levels->LevelIsLoaded() && renderer && renderer->SceneDrawn();
}

engine::Material* Tinted(engine::GameObject* go, engine::Color c) {
    engine::Material* m = go->GetComponent<engine::MeshRenderer>()->GetMaterial();
    m->color = c;
    return m;
}

engine::GameObject* Shape(engine::PrimitiveType type, glm::vec3 position, glm::vec3 scale, engine::Color c) {
    engine::GameObject* go = engine::Primitives::Create(type);
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale(scale);
    Tinted(go, c);
    return go;
}

// A house on a lawn with rooms, walls, boxes, products and a vehicle with cradles.
void BuildStandInLevel(engine::Engine& e) {
    auto* cam = e.ActiveScene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color(0.55f, 0.75f, 0.95f);
    cam->transform()->SetPosition({0, 14, -14});
    cam->transform()->LookAt({0, 0, 1});
    auto* sun = e.ActiveScene().CreateObject("Sun")->AddComponent<engine::DirectionalLight>();
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->shadows = engine::LightShadows::Soft;

    Shape(engine::PrimitiveType::Plane, {0, 0, 0}, {3, 1, 3}, engine::Color(0.5f, 0.8f, 0.4f));
    // Rooms: floors and walls.
    for (int rx = 0; rx < 3; ++rx)
        for (int rz = 0; rz < 2; ++rz) {
            const glm::vec3 c(-6.0f + rx * 6.0f, 0.0f, rz * 6.0f);
            Shape(engine::PrimitiveType::Cube, c + glm::vec3(0, 0.05f, 0), {5.6f, 0.1f, 5.6f},
                  engine::Color(0.8f, 0.7f, 0.5f));
            for (int w = 0; w < 4; ++w) {
                const glm::vec3 off = w == 0   ? glm::vec3(0, 1, 2.9f)
                                      : w == 1 ? glm::vec3(0, 1, -2.9f)
                                      : w == 2 ? glm::vec3(2.9f, 1, 0)
                                               : glm::vec3(-2.9f, 1, 0);
                const glm::vec3 size = w < 2 ? glm::vec3(5.8f, 2, 0.2f) : glm::vec3(0.2f, 2, 5.8f);
                Shape(engine::PrimitiveType::Cube, c + off, size, engine::Color(0.95f, 0.92f, 0.85f));
            }
            // Plinths and products.
            for (int p = 0; p < 12; ++p) {
                const glm::vec3 at = c + glm::vec3(-2.0f + (p % 4) * 1.3f, 0.4f, -1.5f + (p / 4) * 1.5f);
                const auto type = p % 3 == 0   ? engine::PrimitiveType::Sphere
                                  : p % 3 == 1 ? engine::PrimitiveType::Cylinder
                                               : engine::PrimitiveType::Capsule;
                auto* product = Shape(type, at, glm::vec3(0.6f),
                                      engine::Color::FromBytes(60 + p * 15, 120, 220 - p * 12));
                if (p % 4 == 0)
                    product->AddComponent<engine::Outline>()->outlineColor = engine::Color::Green();
            }
        }
    // Boxes with lids and a vehicle with cradles.
    for (int b = 0; b < 12; ++b) {
        const glm::vec3 at(-8.0f + b * 1.5f, 0.5f, -6.0f);
        Shape(engine::PrimitiveType::Cube, at, glm::vec3(1.0f), engine::Color(0.7f, 0.5f, 0.3f));
        Shape(engine::PrimitiveType::Cube, at + glm::vec3(0, 0.55f, 0), {1.1f, 0.1f, 1.1f},
              engine::Color(0.6f, 0.4f, 0.25f));
    }
    Shape(engine::PrimitiveType::Cube, {0, 0.8f, -10}, {6, 1, 2.5f}, engine::Color(0.9f, 0.2f, 0.2f));
    for (int w = 0; w < 4; ++w)
        Shape(engine::PrimitiveType::Cylinder, {-2.0f + (w % 2) * 4.0f, 0.4f, -11.2f + (w / 2) * 2.4f},
              {0.8f, 0.1f, 0.8f}, engine::Color(0.1f, 0.1f, 0.1f));
    auto* sparks = e.ActiveScene().CreateObject("Sparks")->AddComponent<engine::ParticleSystem>();
    sparks->transform()->SetPosition({0, 2, 0});
    sparks->transform()->LookAt({0, 5, 0});
    sparks->rateOverTime = 40;
    sparks->startSize = 0.2f;
    sparks->startLifetime = 1.5f;

    // A UI pass like the level screen: top bar, progress nodes, a button, texts.
    e.GetSystem<engine::RenderSystem>().Add2DPass(0, [&e](engine::DrawList2D& list) {
        const float w = static_cast<float>(e.Screen().width), h = static_cast<float>(e.Screen().height);
        list.AddQuad({0, h - 90}, {w, h}, engine::Color(0, 0, 0, 0.4f));
        for (int i = 0; i < 50; ++i) {
            const float x = 20.0f + (i % 10) * 50.0f, y = h - 160.0f - (i / 10) * 14.0f;
            list.AddQuad({x, y}, {x + 40, y + 10},
                         i < 23 ? engine::Color::Green() : engine::Color(1, 1, 1, 0.5f));
        }
        list.AddQuad({w / 2 - 120, 60}, {w / 2 + 120, 140}, engine::Color(1.0f, 0.6f, 0.1f));
        if (engine::FontAtlas* font = engine::FontAtlas::Default(e)) {
            font->AddText(list, "LEVEL 12", {24, h - 60}, 40, engine::Color::White());
            font->AddText(list, "1 250 $", {w - 170, h - 60}, 40, engine::Color::White());
            font->AddText(list, "CONTINUE", {w / 2 - font->MeasureWidth("CONTINUE", 36) / 2, 88}, 36,
                          engine::Color::White());
        }
    });
}

struct Run {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::platform::Window> window;
    double startupMs = -1, mainToFrameMs = -1, rssMb = -1, rssAnonMb = -1, rssFileMb = -1;
    std::string level = "stand-in";
    std::string error;
};
Run* g_run = nullptr;

// One fresh process's figures, read from its one line of "key=value" words.
struct ChildFigures {
    double mainToFrameMs = -1, anonMb = -1;
    std::map<std::string, double> all;
};

bool RunChild(const std::string& command, ChildFigures& out) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char line[512] = {};
    std::string all;
    while (std::fgets(line, sizeof line, pipe)) all += line;
    const int status = pclose(pipe);
    const auto value = [&](const char* key) {
        const size_t at = all.find(key);
        return at == std::string::npos ? -1.0 : std::atof(all.c_str() + at + std::strlen(key));
    };
    out.mainToFrameMs = value("main_to_frame_ms=");
    out.anonMb = value("rss_anon_mb=");
    std::istringstream words(all);
    for (std::string word; words >> word;)
        if (const size_t eq = word.find('='); eq != std::string::npos)
            out.all[word.substr(0, eq)] = std::atof(word.c_str() + eq + 1);
    return status == 0 && out.mainToFrameMs > 0;
}

std::string g_selfCommand;  // this program with --first-frame-only and the run's options

// What the bare window rows measured, summed over their runs.
struct FloorFigures {
    double msSum = 0, anonSum = 0;
    int runs = 0;
};
FloorFigures g_bare, g_drawing;

// Runs bare_window (with `option`) once an iteration, adding its figures to `floor`.
void RunBareWindow(benchmark::State& state, const char* option, FloorFigures& floor) {
    ChildFigures f;
    double ms = 0, anon = 0;
    for (auto _ : state) {
        if (!RunChild(std::string("'") + NESTWORK_BARE_WINDOW + "' " + option, f)) {
            state.SkipWithError("bare_window did not present a frame");
            return;
        }
        state.SetIterationTime(f.mainToFrameMs / 1000.0);
        ms += f.mainToFrameMs;
        anon += f.anonMb;
    }
    floor.msSum += ms;
    floor.anonSum += anon;
    floor.runs += static_cast<int>(state.iterations());
    state.counters["main_to_frame_ms"] = ms / state.iterations();
    state.counters["anon_mb"] = anon / state.iterations();
}

void BM_BareWindowFirstFrame(benchmark::State& state) {
    RunBareWindow(state, "", g_bare);
}
BENCHMARK(BM_BareWindowFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The bare window drawing one depth-tested triangle with a shader program: the private memory
// any program that draws holds under this driver (its shader compiler and first variants).
void BM_BareWindowDrawingFirstFrame(benchmark::State& state) {
    RunBareWindow(state, "--draw", g_drawing);
}
BENCHMARK(BM_BareWindowDrawingFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GameFirstFrame(benchmark::State& state) {
    ChildFigures f;
    double ms = 0, anon = 0;
    std::map<std::string, double> phases;
    for (auto _ : state) {
        if (!RunChild(g_selfCommand, f)) {
            state.SkipWithError("the game did not present a frame");
            return;
        }
        state.SetIterationTime(f.mainToFrameMs / 1000.0);
        ms += f.mainToFrameMs;
        anon += f.anonMb;
        for (const auto& [key, value] : f.all)
            if (key.compare(0, 3, "at_") == 0 || key.compare(0, 4, "mem_") == 0 ||
                key.compare(0, 3, "mb_") == 0 || key.compare(0, 8, "objects_") == 0 ||
                key.compare(0, 6, "first_") == 0 || key.compare(0, 6, "level_") == 0)
                phases[key] += value;
    }
    // Start-up by phase, in the game's order, averaged: ms spent in each (at_register_ms,
    // at_engine_ms, at_scene_ms, at_window_ms, at_first_step_ms, at_present_ms) and the private
    // memory each added (mem_register_mb: reflection tables; mem_scene_mb: scene objects and
    // documents, and what the window's opening (GL driver, context) made meanwhile on its thread;
    // mem_window_mb: the rest of the opening, the renderer, the UI's fonts, ImGui; at_window_ms is
    // the wait for the opening plus that; mem_first_step_mb: uploads, atlases, JIT; mem_level_mb:
    // the first level), and the private memory by owner (_mb*). The level: at_level_ready_ms,
    // from the first presented frame to the end of the frame after which the first level is built
    // and drawn once (so the next frame could show it), and where the time went by phase of the
    // load profile (engine/core/LoadProfile.h): first_<phase>_ms up to the first frame,
    // level_<phase>_ms from there to the level ready (level_profiled_ms their sum; the rest is
    // the frames' other work and the driver's rasterising).
    for (const auto& [key, sum] : phases) state.counters[key] = sum / state.iterations();
    ms /= state.iterations();
    anon /= state.iterations();
    state.counters["main_to_frame_ms"] = ms;
    state.counters["anon_mb"] = anon;
    if (g_bare.runs > 0) {
        state.counters["x_bare"] = ms / (g_bare.msSum / g_bare.runs);
        state.counters["anon_over_bare_mb"] = anon - g_bare.anonSum / g_bare.runs;
        if (phases.count("at_level_ready_ms"))
            state.counters["x_bare_level_ready"] =
                phases["at_level_ready_ms"] / state.iterations() / (g_bare.msSum / g_bare.runs);
    }
    if (g_drawing.runs > 0) state.counters["anon_over_drawing_mb"] = anon - g_drawing.anonSum / g_drawing.runs;
}
BENCHMARK(BM_GameFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WindowedFrame(benchmark::State& state) {
    if (!g_run || !g_run->window || !g_run->window->IsOpen()) {
        state.SkipWithError(g_run ? g_run->error.c_str() : "no run");
        return;
    }
    engine::Engine& e = *g_run->engine;
    for (auto _ : state) {
        g_run->window->PollEvents();
        e.Step(1.0f / 60.0f);
        g_run->window->Present();
    }
    engine::GlRenderer* r = e.GetSystem<engine::RenderSystem>().Renderer();
    state.counters["startup_ms"] = g_run->startupMs;
    state.counters["main_to_frame_ms"] = g_run->mainToFrameMs;
    state.counters["rss_mb"] = g_run->rssMb;
    state.counters["rss_anon_mb"] = g_run->rssAnonMb;
    state.counters["rss_file_mb"] = g_run->rssFileMb;
    state.counters["draw_calls"] = r ? r->DrawCalls() : 0;
    state.SetLabel(g_run->level + " level, " + std::to_string(e.Screen().width) + "x" +
                   std::to_string(e.Screen().height));
}
BENCHMARK(BM_WindowedFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    const Clock::time_point mainStart = Clock::now();
    std::string scene;
    int warmupFrames = 60;
    bool firstFrameOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--scene=", 8) == 0) scene = argv[i] + 8;
        if (std::strncmp(argv[i], "--warmup=", 9) == 0) warmupFrames = std::atoi(argv[i] + 9);
        if (std::strcmp(argv[i], "--first-frame-only") == 0) firstFrameOnly = true;
    }
    {
        std::error_code ec;
        const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        g_selfCommand = "'" + self + "' --first-frame-only --warmup=" + std::to_string(warmupFrames);
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], "--scene=", 8) == 0) g_selfCommand += std::string(" '") + argv[i] + "'";
    }
    if (scene.empty() &&
        std::filesystem::exists(std::string(NESTWORK_ASSETS_DIR) + "/scenes/main.scene.json"))
        scene = "scenes/main.scene.json";

    // Start-up phases, each the ms since the one before (printed with --first-frame-only).
    std::string phases;
    Clock::time_point phaseStart = mainStart;
    double phaseAnon = 0.0;  // the first phase's figure is all private memory at its end
    const auto phase = [&](const char* name) {
        const Clock::time_point now = Clock::now();
        phases += fmt::format(" at_{}_ms={:.3f}", name,
                              std::chrono::duration<double, std::milli>(now - phaseStart).count());
        phaseStart = now;
        const double anon = ResidentMegabytes("RssAnon:");
        phases += fmt::format(" mem_{}_mb={:.3f}", name, anon - phaseAnon);
        phaseAnon = anon;
    };
    Run run;
    g_run = &run;
    engine::Log::SetConsoleEnabled(false);
    if (firstFrameOnly) engine::MemoryTally::SetDriverTracking(true);  // for mb_gl_driver
    if (firstFrameOnly) engine::LoadProfile::SetEnabled(true);         // for the load's phases
    // As the game starts: the window's driver loads on a thread of its own while the types register, the
    // engine is made and the scene loads.
    engine::platform::UseOffscreenVideoDriver();
    engine::platform::WindowOptions options;
    options.hidden = true;
    options.audio = false;
    auto opening = engine::platform::WindowOpening::Start(options);
    RegisterGameTypes();
    phase("register");
    run.engine = std::make_unique<engine::Engine>();
    phase("engine");
    if (!scene.empty()) {
        if (engine::LoadStartScene(*run.engine, scene, run.error))
            run.level = scene;
        else
            std::fprintf(stderr, "bench_render: %s; using the stand-in level\n", run.error.c_str());
    }
    if (run.level == "stand-in") BuildStandInLevel(*run.engine);
    phase("scene");
    run.window = std::make_unique<engine::platform::Window>(*run.engine, options, std::move(opening));
    phase("window");  // what is left of opening the window once the scene is in, and the renderer
    if (!run.window->IsOpen()) {
        run.error = "no offscreen OpenGL: " + run.window->Error();
    } else {
        run.window->PollEvents();
        run.engine->Step(1.0f / 60.0f);
        phase("first_step");
        {
            const engine::FrameProfile& profile = run.engine->Profile();
            for (int i = 0; i < engine::FrameProfile::STEP_COUNT; ++i) {
                const auto step = static_cast<engine::FrameStep>(i);
                if (profile.Last(step) > 0.002)
                    phases += fmt::format(" step_{}_ms={:.3f}", engine::FrameProfile::StepKey(step),
                                          profile.Last(step) * 1000.0);
            }
        }
        run.window->Present();
        phase("present");
        run.startupMs = SecondsSinceProcessStart() * 1000.0;
        run.mainToFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - mainStart).count();
        // Let the game load its first level (the level manager does so within its first frames).
        // The level is ready once it is built and a frame has drawn it (behind the curtain: the
        // shaders and the driver's variants are made, the meshes and textures uploaded), so the
        // next frame could show it.
        const LoadPhases atFirstFrame = LoadPhases::Now();
        const Clock::time_point firstFrame = Clock::now();
        double levelReadyMs = -1.0;
        LoadPhases atLevelReady;
        for (int i = 0; i < warmupFrames; ++i) {
            run.window->PollEvents();
            run.engine->Step(1.0f / 60.0f);
            run.window->Present();
            if (levelReadyMs < 0 && LevelReady(*run.engine)) {
                levelReadyMs = std::chrono::duration<double, std::milli>(Clock::now() - firstFrame).count();
                atLevelReady = LoadPhases::Now();
            }
        }
        phase("level");
        if (levelReadyMs >= 0) {
            phases += fmt::format(" at_level_ready_ms={:.3f}", levelReadyMs);
            phases += atFirstFrame.Words("first_") + (atLevelReady - atFirstFrame).Words("level_");
        }
        run.rssMb = ResidentMegabytes();
        run.rssAnonMb = ResidentMegabytes("RssAnon:");
        run.rssFileMb = ResidentMegabytes("RssFile:");
        if (firstFrameOnly) phases += MemoryByOwner(*run.engine, run.rssAnonMb);
    }
    if (firstFrameOnly) {
        std::printf("main_to_frame_ms=%.3f rss_anon_mb=%.3f%s\n", run.mainToFrameMs, run.rssAnonMb,
                    phases.c_str());
        std::fflush(stdout);
        return run.window && run.window->IsOpen() ? 0 : 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    run.window.reset();
    run.engine.reset();
    return 0;
}
