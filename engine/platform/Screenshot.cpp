#include "engine/platform/Screenshot.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/platform/OffscreenCapture.h"

namespace engine::platform {

void UseOffscreenVideoDriver() {
    const char* env = std::getenv("SDL_VIDEODRIVER");
    if (!env || !*env || std::strcmp(env, "dummy") == 0)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
}

bool RenderScreenshot(engine::Engine& engine, const ScreenshotOptions& options,
                      const std::function<void(engine::Engine&, int frame)>& beforeFrame) {
    const int frames = std::max(options.frames, 1);
    OffscreenCapture capture(engine, options);
    if (!capture.IsOpen()) return false;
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
