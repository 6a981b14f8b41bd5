/*
 * Runs the game in a window, one pass of the loop per frame: events, the caller's hook, the
 * engine's step, a second hook, then presenting and pacing. The time measured over one pass
 * becomes the step of the next. A quit request is looked for after the events and after the first
 * hook too, so no step runs once either has asked to stop.
 */
#include "engine/platform/MainLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <fmt/format.h>

#include "engine/core/Engine.h"

namespace engine::platform {

// A non-empty SDL_VIDEODRIVER decides alone: "dummy" gives false even with DISPLAY set. Empty
// variables count as unset.
bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver) return std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int RunWindowed(engine::Engine& engine, const WindowOptions& options,
                const std::function<void(engine::Engine&)>& perFrame, int maxFrames,
                std::unique_ptr<WindowOpening> opening) {
    FrameHooks hooks;
    hooks.beforeStep = perFrame;
    return RunWindowed(engine, options, hooks, maxFrames, std::move(opening));
}

int RunWindowed(engine::Engine& engine, const WindowOptions& options, const FrameHooks& hooks, int maxFrames,
                std::unique_ptr<WindowOpening> opening) {
    Window window(engine, options, std::move(opening));
    if (!window.IsOpen()) {
        Log::Error(fmt::format("No window: {}", window.Error()));
        return -1;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // Nothing has been measured before the first frame, so it assumes 60 per second.
    float dt = 1.0f / 60.0f;
    for (int frame = 0; (maxFrames < 0 || frame < maxFrames) && !engine.Application().quitRequested;
         ++frame) {
        window.PollEvents();
        if (engine.Application().quitRequested) break;
        if (hooks.beforeStep) {
            hooks.beforeStep(engine);
            if (engine.Application().quitRequested) break;
        }
        engine.Step(hooks.frameDelta ? hooks.frameDelta(dt) : dt);
        if (hooks.afterStep) hooks.afterStep(engine, window);
        window.Present();
        // Frame pacing: sleep off what is left of the target frame time.
        const int target = engine.Application().targetFrameRate;
        if (target > 0) {
            const double budget = 1.0 / target;
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
            // At a target of 60 the budget is 16.67 ms; after 10 ms of work, 6.67 is cut to a 6 ms
            // sleep.
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // Taken after the sleep, so dt includes it. A stall of 2 s counts as 0.25 s, and the lower
        // bound keeps dt above zero.
        dt = std::clamp(static_cast<float>(static_cast<double>(now - last) / frequency), 1e-4f, 0.25f);
        last = now;
    }
    return engine.Application().exitCode;
}

}  // namespace engine::platform
