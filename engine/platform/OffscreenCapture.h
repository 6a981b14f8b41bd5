#pragma once
// OffscreenCapture: a hidden window on SDL's offscreen video driver (see Screenshot.h) through
// which the caller steps frames itself, and which writes one chosen frame as a PNG. For loops
// the caller owns, such as the automatic player's (RenderScreenshot is the loop-owning form):
//
//     engine::platform::OffscreenCapture capture(engine, shot);   // shot.frames = N: frame N-1
//     if (!capture.IsOpen()) return 1;
//     while (!capture.Done()) capture.StepFrame(1.0f / 60);       // or from a player's step hook
//
// Each StepFrame polls the window's events, steps the engine, writes the PNG when the frame is
// the capture frame, and presents. Later StepFrame calls still step and draw but write nothing;
// without a window they only step the engine.
#include <memory>
#include <string>

#include "engine/platform/Screenshot.h"
#include "engine/platform/WindowOpening.h"

namespace engine {
class Engine;
}

namespace engine::platform {

class Window;

class OffscreenCapture {
public:
    // Opens the hidden window (options.width x options.height pixels, no audio), or finishes the
    // opening started early with OffscreenWindowOptions (Screenshot.h). Check IsOpen().
    OffscreenCapture(engine::Engine& engine, ScreenshotOptions options,
                     std::unique_ptr<WindowOpening> opening = nullptr);
    ~OffscreenCapture();
    OffscreenCapture(const OffscreenCapture&) = delete;
    OffscreenCapture& operator=(const OffscreenCapture&) = delete;

    // False (logged) when no offscreen GL context could be made.
    bool IsOpen() const;
    // One frame of dt seconds (see the header comment).
    void StepFrame(float dt);
    // 0-based index of the frame written: options.captureFrame, or frames - 1 when it is -1.
    int CaptureFrame() const { return _capture; }
    // Frames stepped so far.
    int FramesStepped() const { return _stepped; }
    // True once the picture was written, or writing it failed, or the window never opened.
    bool Done() const { return _done; }
    // True when the PNG was written.
    bool Written() const { return _written; }

private:
    engine::Engine& _engine;
    ScreenshotOptions _options;
    std::unique_ptr<Window> _window;
    int _capture = 0;
    int _stepped = 0;
    bool _done = false;
    bool _written = false;
};

}  // namespace engine::platform
