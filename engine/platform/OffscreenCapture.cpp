/*
 * Steps the engine in a hidden window and saves one chosen frame as a PNG. The constructor settles
 * the frame's index and opens the window; StepFrame counts frames and makes a single attempt when
 * the index comes up. Without a window it still steps the engine, and Done is true from the start.
 */
#include "engine/platform/OffscreenCapture.h"

#include <algorithm>
#include <cstdint>
#include <vector>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowOpening.h"

namespace engine::platform {

OffscreenCapture::OffscreenCapture(engine::Engine& engine, ScreenshotOptions options,
                                   std::unique_ptr<WindowOpening> opening)
    : _engine(engine), _options(std::move(options)) {
    const int frames = std::max(_options.frames, 1);
    // With 10 frames, -1 or 10 selects frame 9, while 3 stays 3.
    _capture =
        _options.captureFrame < 0 || _options.captureFrame >= frames ? frames - 1 : _options.captureFrame;
    // Must come before the Window is made, as SDL chooses its driver when video starts.
    UseOffscreenVideoDriver();
    _window = std::make_unique<Window>(_engine, OffscreenWindowOptions(_options.width, _options.height),
                                       std::move(opening));
    if (!_window->IsOpen()) {
        Log::Error(fmt::format("Screenshot: no offscreen OpenGL ({}); nothing written to {}",
                               _window->Error(), _options.path));
        _done = true;
    }
}

// Defined here because destroying the unique_ptr needs the complete Window type, which the header
// only declares.
OffscreenCapture::~OffscreenCapture() = default;

bool OffscreenCapture::IsOpen() const {
    return _window->IsOpen();
}

void OffscreenCapture::StepFrame(float dt) {
    if (!_window->IsOpen()) {
        _engine.Step(dt);
        ++_stepped;
        return;
    }
    _window->PollEvents();
    _engine.Step(dt);
    const int frame = _stepped++;
    if (frame == _capture && !_done) {
        int w = 0, h = 0;
        std::vector<uint8_t> pixels;
        std::string error;
        // Read before Present, since the back buffer's contents are undefined after a swap.
        if (_window->ReadPixels(w, h, pixels) && WritePng(_options.path, w, h, pixels, error)) {
            Log::Info(
                fmt::format("Screenshot: frame {} written to {} ({} x {})", frame, _options.path, w, h));
            _written = true;
        } else {
            Log::Error(fmt::format("Screenshot: {}", error.empty() ? "cannot read the frame" : error));
        }
        _done = true;
    }
    _window->Present();
}

}  // namespace engine::platform
