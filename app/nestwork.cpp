// The game app: runs a scene (headless until the window lands) and prints a summary at exit.
//
//     nestwork --headless --frames 600 --scene scenes/sample.scene.json --data-dir /tmp/save --dev --seed 7
//
// --scene takes a path relative to the assets folder or a file path. A broken first scene prints
// the loader's error and exits with status 2. At exit one line is printed:
//     frames: N, game time: T s
#include <cstdint>
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/assets/SceneFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/EngineTypes.h"

namespace {

// The real main scene replaces the sample once it exists.
constexpr const char* kDefaultScene = "scenes/sample.scene.json";
constexpr int kExitBadScene = 2;

struct AppOptions {
    std::string scene = kDefaultScene;
    int frames = 60;
    bool headless = false;
    std::string dataDir;
    bool dev = false;
    uint32_t seed = 0;
};

// Every command-line option of the game. Add new options here (and their field above).
void AddOptions(CLI::App& cli, AppOptions& o) {
    cli.add_option("--scene", o.scene, "Scene file to run (relative to assets/, or a file path)");
    cli.add_option("--frames", o.frames, "Number of frames to run")->check(CLI::NonNegativeNumber);
    cli.add_flag("--headless", o.headless, "Run without a window (the only mode for now)");
    cli.add_option("--data-dir", o.dataDir, "Folder for preferences and other saved data");
    cli.add_flag("--dev", o.dev, "Development mode");
    cli.add_option("--seed", o.seed, "Random seed (0: random)");
}

engine::EngineOptions ToEngineOptions(const AppOptions& o) {
    engine::EngineOptions options;
    options.headless = true;  // no window backend yet, whatever --headless says
    options.dataFolder = o.dataDir;
    options.developmentMode = o.dev;
    options.seed = o.seed;
    return options;
}

// Types of every folder, before any scene is read. The game's RegisterGameTypes() goes here too.
void RegisterTypes() { engine::RegisterEngineTypes(); }

void RunFrames(engine::Engine& engine, int frames) {
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < frames && !engine.application().quitRequested; ++i) engine.Step(dt);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"nestwork: a house-building puzzle game"};
    AppOptions options;
    AddOptions(cli, options);
    CLI11_PARSE(cli, argc, argv);
    if (!options.headless) engine::Log::Info("No window backend yet: running headless");

    RegisterTypes();
    engine::Engine engine(ToEngineOptions(options));
    std::string error;
    if (!engine::LoadStartScene(engine, options.scene, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return kExitBadScene;
    }
    RunFrames(engine, options.frames);
    std::printf("frames: %lld, game time: %.2f s\n", static_cast<long long>(engine.time().frameCount),
                engine.time().time);
    return engine.application().exitCode;
}
