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
    : engine_(engine), options_(std::move(options)) {
    const int frames = std::max(options_.frames, 1);
    capture_ =
        options_.captureFrame < 0 || options_.captureFrame >= frames ? frames - 1 : options_.captureFrame;
    UseOffscreenVideoDriver();
    window_ = std::make_unique<Window>(engine_, OffscreenWindowOptions(options_.width, options_.height),
                                       std::move(opening));
    if (!window_->IsOpen()) {
        Log::Error(fmt::format("Screenshot: no offscreen OpenGL ({}); nothing written to {}",
                               window_->Error(), options_.path));
        done_ = true;
    }
}

OffscreenCapture::~OffscreenCapture() = default;

bool OffscreenCapture::IsOpen() const {
    return window_->IsOpen();
}

void OffscreenCapture::StepFrame(float dt) {
    if (!window_->IsOpen()) {
        engine_.Step(dt);
        ++stepped_;
        return;
    }
    window_->PollEvents();
    engine_.Step(dt);
    const int frame = stepped_++;
    if (frame == capture_ && !done_) {
        int w = 0, h = 0;
        std::vector<uint8_t> pixels;
        std::string error;
        if (window_->ReadPixels(w, h, pixels) && WritePng(options_.path, w, h, pixels, error)) {
            Log::Info(
                fmt::format("Screenshot: frame {} written to {} ({} x {})", frame, options_.path, w, h));
            written_ = true;
        } else {
            Log::Error(fmt::format("Screenshot: {}", error.empty() ? "cannot read the frame" : error));
        }
        done_ = true;
    }
    window_->Present();
}

}  // namespace engine::platform
