#include "engine/platform/WindowOpening.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

#include "engine/core/Format.h"
#include "engine/platform/WindowPlacement.h"

namespace engine::platform {
namespace {

// Hold Mesa to the version we target; a phone has no more. Set on the caller's thread, before any
// thread of ours reads the environment.
void HoldGlVersion() {
    setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
}

}  // namespace

std::unique_ptr<WindowOpening> WindowOpening::Start(const WindowOptions& options) {
    HoldGlVersion();
    std::unique_ptr<WindowOpening> opening(new WindowOpening());
#if defined(__linux__)
    opening->_thread = std::thread([o = opening.get(), options] {
        o->_result = OpenNow(options);
        // Current on no thread, so that the Window's thread can make it its own.
        if (o->_result.context) SDL_GL_MakeCurrent(static_cast<SDL_Window*>(o->_result.window), nullptr);
    });
#else
    opening->_result = OpenNow(options);
#endif
    return opening;
}

WindowOpening::Result WindowOpening::OpenNow(const WindowOptions& options) {
    Result made;
    HoldGlVersion();
    // Touches arrive as touches; no synthetic mouse events on top.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        made.error = fmt::format("SDL video: {}", SDL_GetError());
        return made;
    }
    made.videoInit = true;

    auto request = [](bool es) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    };
    // Where the player left the window last time, if that is still on a display.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = options.width, height = options.height;
    if (!options.placementFile.empty() && !options.hidden && std::filesystem::exists(options.placementFile)) {
        WindowPlacement placement;
        std::string why;
        if (WindowPlacement::Load(options.placementFile, placement, why)) {
            const SDL_Point centre{placement.x + placement.width / 2, placement.y + placement.height / 2};
            int display = -1;
            for (int d = 0; d < SDL_GetNumVideoDisplays() && display < 0; ++d) {
                SDL_Rect bounds;
                if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&centre, &bounds)) display = d;
            }
            // Never larger than the display's usable area (the one it was on, else the first).
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) == 0)
                placement = placement.ClampedTo(usable.x, usable.y, usable.w, usable.h);
            width = placement.width;
            height = placement.height;
            if (display >= 0) {
                x = placement.x;
                y = placement.y;
            }
        } else {
            made.warnings.push_back(fmt::format(
                "the saved size and position are not used ({}); the window opens at {} x {}, centred", why,
                width, height));
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    for (bool es : {false, true}) {
        request(es);
        window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
        if (!window) continue;
        context = SDL_GL_CreateContext(window);
        if (context) break;
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    if (!context) {
        made.error = fmt::format("no OpenGL 3.3 / GLES 3.0 window: {}", SDL_GetError());
        return made;
    }
    made.window = window;
    made.context = context;
    // The sound device too (SDL's audio and the mixer take their time): the Window hands it to
    // the engine's AudioSystem.
    if (options.audio) made.audio = std::make_unique<AudioDevice>();
    return made;
}

WindowOpening::Result WindowOpening::Take() {
    if (_thread.joinable()) _thread.join();
    if (_taken) {
        Result none;
        none.error = "the opening window was already taken";
        return none;
    }
    _taken = true;
    return std::move(_result);
}

WindowOpening::~WindowOpening() {
    if (_thread.joinable()) _thread.join();
    if (_taken) return;
    _result.audio.reset();
    if (_result.context) SDL_GL_DeleteContext(_result.context);
    if (_result.window) SDL_DestroyWindow(static_cast<SDL_Window*>(_result.window));
    if (_result.videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace engine::platform
