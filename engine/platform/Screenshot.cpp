/*
 * Drives an OffscreenCapture through a bounded run: the caller's hook goes first, then the capture
 * steps the engine, until the frames run out or the application asks to quit. The driver choice
 * must come before any window opens, including one started early.
 */
#include "engine/platform/Screenshot.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/platform/OffscreenCapture.h"
#include "engine/platform/WindowOpening.h"

namespace engine::platform {

void UseOffscreenVideoDriver() {
    const char* env = std::getenv("SDL_VIDEODRIVER");
    // An environment variable outranks a hint of normal priority, so replacing "dummy" takes
    // SDL_HINT_OVERRIDE.
    if (!env || !*env || std::strcmp(env, "dummy") == 0)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
}

WindowOptions OffscreenWindowOptions(int width, int height) {
    WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.hidden = true;
    wo.resizable = false;
    wo.audio = false;
    return wo;
}

bool RenderScreenshot(engine::Engine& engine, const ScreenshotOptions& options,
                      const std::function<void(engine::Engine&, int frame)>& beforeFrame,
                      std::unique_ptr<WindowOpening> opening) {
    const int frames = std::max(options.frames, 1);
    OffscreenCapture capture(engine, options, std::move(opening));
    if (!capture.IsOpen()) return false;
    // Quit is tested only between frames: if beforeFrame requests it at frame 3, frame 3 is still
    // stepped and frame 4 is not.
    for (int frame = 0; frame < frames && !engine.Application().quitRequested; ++frame) {
        if (beforeFrame) beforeFrame(engine, frame);
        capture.StepFrame(options.frameTime);
    }
    if (!capture.Done())
        Log::Error(
            fmt::format("Screenshot: the run quit before frame {}; nothing written", capture.CaptureFrame()));
    return capture.Written();
}

}  // namespace engine::platform
