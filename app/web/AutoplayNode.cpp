// The automatic player compiled to WebAssembly, run under Node (no page, no canvas): plays N
// levels headless through injected fingers, like `nestwork --headless --autoplay --levels N`,
// and prints one line per level, the summary and the speed in game-seconds per wall-second.
//
//     node build-web/app/nestwork_autoplay.js 6
//
// Exits 0 only when every level was won. Saved data goes to an in-memory folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/autoplay/Autoplayer.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
    const auto start = std::chrono::steady_clock::now();
    RegisterGameTypes();
    engine::Log::SetConsoleEnabled(false);
    engine::EngineOptions options;
    options.headless = true;
    options.dataFolder = "/tmp/nestwork-autoplay";
    options.seed = 7;
    options.frameProfile = false;  // as the native automatic player: no clock reads per phase
    engine::Engine engine(options);
    std::string error;
    if (!engine::LoadStartScene(engine, "scenes/main.scene.json", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    Nestwork::Autoplay::AutoplayOptions play;
    play.levels = levels;
    Nestwork::Autoplay::Autoplayer player(engine, play);
    const auto reports = player.Run([](const Nestwork::Autoplay::LevelReport& r) {
        std::printf("%s\n", Nestwork::Autoplay::Autoplayer::FormatReport(r).c_str());
    });
    std::printf("%s\n", Nestwork::Autoplay::Autoplayer::FormatSummary(reports, levels).c_str());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("speed: %.1f game seconds in %.2f s of wall time: %.0fx real time\n", engine.Time().time,
                wall, wall > 0 ? engine.Time().time / wall : 0.0);
    bool allWon = static_cast<int>(reports.size()) == levels;
    for (const auto& r : reports) allWon = allWon && r.won;
    return allWon ? 0 : 1;
}
