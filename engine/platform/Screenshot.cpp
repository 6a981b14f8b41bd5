#include "engine/platform/Screenshot.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <stb_image_write.h>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"

namespace engine::platform {

void UseOffscreenVideoDriver() {
    const char* env = std::getenv("SDL_VIDEODRIVER");
    if (!env || !*env || std::strcmp(env, "dummy") == 0)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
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

bool RenderScreenshot(Engine& engine, const ScreenshotOptions& options,
                      const std::function<void(Engine&, int frame)>& beforeFrame) {
    const int frames = std::max(options.frames, 1);
    const int capture = options.captureFrame < 0 || options.captureFrame >= frames ? frames - 1 : options.captureFrame;
    UseOffscreenVideoDriver();
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.hidden = true;
    wo.resizable = false;
    wo.audio = false;
    Window window(engine, wo);
    if (!window.IsOpen()) {
        Log::Error(fmt::format("Screenshot: no offscreen OpenGL ({}); nothing written to {}", window.Error(),
                               options.path));
        return false;
    }
    bool written = false;
    for (int frame = 0; frame < frames && !engine.application().quitRequested; ++frame) {
        if (beforeFrame) beforeFrame(engine, frame);
        window.PollEvents();
        engine.Step(options.frameTime);
        if (frame == capture) {
            int w = 0, h = 0;
            std::vector<uint8_t> pixels;
            std::string error;
            if (!window.ReadPixels(w, h, pixels) || !WritePng(options.path, w, h, pixels, error)) {
                Log::Error(fmt::format("Screenshot: {}", error.empty() ? "cannot read the frame" : error));
                return false;
            }
            Log::Info(fmt::format("Screenshot: frame {} written to {} ({} x {})", frame, options.path, w, h));
            written = true;
        }
        window.Present();
    }
    if (!written) Log::Error(fmt::format("Screenshot: the run quit before frame {}; nothing written", capture));
    return written;
}

}  // namespace engine::platform
