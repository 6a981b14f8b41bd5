// The game: runs the engine headless (and, later, in a window) and prints a summary at exit.
#include <cstdio>

#include <CLI/CLI.hpp>

#include "engine/core/Engine.h"

int main(int argc, char** argv) {
    CLI::App cli{"nestwork: a house-building puzzle game"};
    bool headless = false;
    int frames = 60;
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_option("--frames", frames, "Number of frames to run")->check(CLI::NonNegativeNumber);
    CLI11_PARSE(cli, argc, argv);

    engine::EngineOptions options;
    options.headless = true;
    engine::Engine engine(options);
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < frames && !engine.application().quitRequested; ++i) engine.Step(dt);
    std::printf("frames: %lld, game time: %.2f s\n", static_cast<long long>(engine.time().frameCount),
                engine.time().time);
    return engine.application().exitCode;
}
