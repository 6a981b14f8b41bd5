#pragma once
// Window: the SDL2 window of a windowed run, its OpenGL context and the event pump.
//
// Opening a window: creates an SDL window (portrait 540 x 960 by default, resizable) with an
// OpenGL 3.3 core context (falling back to GLES 3.0) through epoxy, held to GL 3.3 on Mesa
// (MESA_GL_VERSION_OVERRIDE) so that nothing beyond GLES 3.0 is used by accident; attaches a
// GlRenderer to the engine's RenderSystem; sets Engine::Screen() to the drawable size; sets up
// Dear ImGui (SDL2 + OpenGL3 backends) and the UI draw pass (engine/render/UIDrawPass) and, when
// asked, opens the audio device.
// Each frame: PollEvents() before Engine::Step (mouse, touch and keys become InputSystem
// injections in pixels with the origin at the lower-left; closing the window, Escape or Ctrl+Q
// (DesktopShortcuts) set Application().quitRequested), then Present() after it.
// With a placementFile the window opens with the size and position saved there (WindowPlacement;
// a position off every display is centred again) and saves them there when it closes. ReadPixels() between
// Step and Present gives the frame just drawn. A window that cannot open (no display, no GL) logs why;
// IsOpen() is false and every call does nothing, so callers can fall back to a headless run. Destroy the
// Window before its Engine (it detaches the renderer from the engine's RenderSystem on the way out).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::platform {

struct WindowOptions {
    std::string title = "nestwork";
    int width = 540;  // window size in screen points
    int height = 960;
    bool resizable = true;
    bool hidden = false;        // offscreen rendering (screenshots, tests)
    bool imgui = true;          // set up Dear ImGui for the overlay passes
    bool audio = true;          // open the audio device (SDL_mixer)
    std::string placementFile;  // remembers size and position between runs ("": not remembered)
};

class WindowOpening;

class Window {
public:
    Window(engine::Engine& engine, WindowOptions options = {});
    // Finishes an opening started earlier with the same options (WindowOpening: the driver loads
    // while the caller loads its scene); a null opening opens the window now.
    Window(engine::Engine& engine, WindowOptions options, std::unique_ptr<WindowOpening> opening);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // True when the window, the GL context and the renderer are up.
    bool IsOpen() const { return _open; }
    // Why the window did not open ("" when it did).
    const std::string& Error() const { return _error; }
    // SDL's video driver in use ("x11", "wayland", "offscreen").
    std::string VideoDriver() const;

    // Handles pending SDL events (input, resize, close). Call once per frame before Step.
    void PollEvents();
    // Shows the frame drawn by the last Step; follows Application().vSyncCount.
    void Present();
    // The back buffer as RGBA8, top row first (call after Step, before Present).
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba);

    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }

private:
    struct Impl;
    void UpdateDrawableSize();
    void SavePlacement();

    engine::Engine& _engine;
    WindowOptions _options;
    std::unique_ptr<Impl> _impl;
    bool _open = false;
    std::string _error;
    int _drawableWidth = 0, _drawableHeight = 0;
};

}  // namespace engine::platform
