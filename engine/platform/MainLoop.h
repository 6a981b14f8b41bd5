#pragma once
// The windowed main loop and display detection.
//
//     engine::platform::WindowOptions window;             // 540 x 960 portrait, resizable
//     int code = engine::platform::RunWindowed(engine, window);
//
// RunWindowed opens a Window and runs frames until the window closes or the game asks to quit
// (Application().quitRequested), then returns Application().exitCode. Frame time is measured
// (clamped to 0.25 s); Application().targetFrameRate > 0 caps the rate by sleeping, and
// vSyncCount > 0 waits for the display. Returns -1 (logged) when no window can open: callers
// then run headless.
#include <functional>
#include <memory>

#include "engine/platform/Window.h"
#include "engine/platform/WindowOpening.h"

namespace engine {
class Engine;
}

namespace engine::platform {

// What a caller adds to each frame of RunWindowed (every hook optional).
struct FrameHooks {
    // After the window's events, before Step (the game may quit here: no Step follows then).
    std::function<void(engine::Engine&)> beforeStep;
    // The frame's time step from the measured one (a replay returns its recorded step).
    std::function<float(float measured)> frameDelta;
    // After Step, before the frame is shown: the drawn frame can be read from the window.
    std::function<void(engine::Engine&, Window&)> afterStep;
};

int RunWindowed(engine::Engine& engine, const WindowOptions& options, const FrameHooks& hooks, int maxFrames,
                std::unique_ptr<WindowOpening> opening);

// maxFrames < 0: no limit. perFrame (optional) runs before each frame's Step. opening (optional):
// the window's opening, started with the same options while the scene loaded (WindowOpening).
int RunWindowed(engine::Engine& engine, const WindowOptions& options,
                const std::function<void(engine::Engine&)>& perFrame = {}, int maxFrames = -1,
                std::unique_ptr<WindowOpening> opening = nullptr);

// True when a desktop display is reachable (DISPLAY or WAYLAND_DISPLAY is set, or
// SDL_VIDEODRIVER names a driver other than "dummy" / "offscreen").
bool HasDisplay();

}  // namespace engine::platform
