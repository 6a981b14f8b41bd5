#pragma once
// BrowserCanvas: the page's <canvas> in the browser build, its WebGL 2 context and its events —
// the browser's counterpart of the desktop Window (engine/platform/Window.h).
//
// Opening: creates a WebGL 2 context (GLES 3.0 in the shaders) on the canvas with id "canvas",
// sizes the canvas's pixels to its CSS size times the device-pixel ratio (sharp on phones),
// attaches a GlRenderer to the engine's RenderSystem, sets Engine::Screen() to the canvas
// pixels, sets up the UI draw pass and opens the audio device (Web Audio through OpenAL).
// Events are the page's: touches become fingers 1, 2, ... (multi-touch), the mouse is finger 0,
// keys are keys; all arrive as the engine's input injections in canvas pixels with the origin
// at the lower-left, between frames, on the main thread. A resize of the page re-sizes the
// canvas; a hidden page (another tab, the phone's screen off) is reported by IsHidden() and the
// main loop stops stepping until it shows again.
// Browsers start sound only after a user gesture: the first touch, click or key resumes the
// audio context.
// The development overlay (Dear ImGui) has no browser build and is left out.
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace engine::platform {

class BrowserCanvas {
public:
    explicit BrowserCanvas(engine::Engine& engine);
    ~BrowserCanvas();
    BrowserCanvas(const BrowserCanvas&) = delete;
    BrowserCanvas& operator=(const BrowserCanvas&) = delete;

    // True when the WebGL 2 context and the renderer are up; Error() says why not.
    bool IsOpen() const { return _open; }
    const std::string& Error() const { return _error; }
    // True while the page is hidden.
    bool IsHidden() const { return _hidden; }
    // Follows a change of the canvas's CSS size or of the device-pixel ratio (cheap when none).
    void UpdateSize();

    int Width() const { return _width; }
    int Height() const { return _height; }

    // The callbacks of the page's events (internal: called from C callbacks).
    struct Events;

private:
    engine::Engine& _engine;
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _open = false;
    bool _hidden = false;
    std::string _error;
    int _width = 0, _height = 0;
};

}  // namespace engine::platform
