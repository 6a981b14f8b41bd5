#include "engine/platform/Screenshot.h"

#include <SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/platform/OffscreenCapture.h"

namespace engine::platform {

void UseOffscreenVideoDriver() {
    const char* env = std::getenv("SDL_VIDEODRIVER");
    if (!env || !*env || std::strcmp(env, "dummy") == 0)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = fmt::format("{} bytes do not make a {} x {} RGBA picture", rgba.size(), width, height);
        return false;
    }
    // Rows arrive top first, as PNG stores them.
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = fmt::format("cannot write '{}'", path);
        return false;
    }
    return true;
}

bool WriteJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, int quality,
               std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        error = fmt::format("{} bytes do not make a {} x {} RGBA picture", rgba.size(), width, height);
        return false;
    }
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_jpg(path.c_str(), width, height, 4, rgba.data(), std::clamp(quality, 1, 100))) {
        error = fmt::format("cannot write '{}'", path);
        return false;
    }
    return true;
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
