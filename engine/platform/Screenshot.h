#pragma once
// Pictures without a display.
//
// RenderScreenshot runs the engine for a number of frames in a hidden window on SDL's
// offscreen video driver (EGL on Mesa's llvmpipe; used when SDL_VIDEODRIVER is unset or
// "dummy", otherwise the driver named there, e.g. x11 under xvfb-run), with a fixed frame time,
// and writes the chosen frame as a PNG. The game's `--screenshot FILE [--frames N]` calls it:
//
//     engine::platform::ScreenshotOptions shot;
//     shot.path = "shot.png";
//     shot.frames = frames;                       // frames to run; the last one is written
//     if (!engine::platform::RenderScreenshot(engine, shot, autoplayer)) return 1;
//
// beforeFrame (optional) runs before each frame's Step with the 0-based frame index, so an
// automatic player can inject input. Returns false (logged) when no GL context can be made or
// the file cannot be written. For a loop the caller owns, see OffscreenCapture.h.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/platform/WindowOpening.h"

namespace engine {
class Engine;
}

namespace engine::platform {

struct ScreenshotOptions {
    std::string path = "shot.png";
    int frames = 60;        // frames to run (>= 1)
    int captureFrame = -1;  // 0-based frame to write; -1: the last
    int width = 540;        // picture size in pixels
    int height = 960;
    float frameTime = 1.0f / 60.0f;  // seconds per frame
};

// opening (optional): the offscreen window started early with OffscreenWindowOptions(options)
// (WindowOpening::Start, after UseOffscreenVideoDriver), so that its driver loads while the scene
// does; without it the window opens here.
bool RenderScreenshot(engine::Engine& engine, const ScreenshotOptions& options,
                      const std::function<void(engine::Engine&, int frame)>& beforeFrame = {},
                      std::unique_ptr<WindowOpening> opening = nullptr);

// The hidden window a picture of this size is rendered in: no resizing, no sound.
WindowOptions OffscreenWindowOptions(int width, int height);

// Writes RGBA8 pixels (top row first) as a PNG; false with a message on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

// Writes RGBA8 pixels (top row first) as a baseline JPEG of quality 1..100 (alpha is dropped);
// false with a message on failure.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, int quality,
               std::string& error);

// Selects SDL's offscreen video driver unless SDL_VIDEODRIVER names a real one. Call before
// opening a Window for offscreen rendering.
void UseOffscreenVideoDriver();

}  // namespace engine::platform
