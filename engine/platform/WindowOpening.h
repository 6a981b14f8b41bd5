#pragma once
// WindowOpening: the slow first half of opening a Window (SDL's video subsystem, the window and its
// OpenGL context, for which the GL driver is loaded: most of a bare window's start-up, some 30 ms
// under Mesa), started early on a thread of its own so that the caller loads its scene meanwhile:
//
//     auto opening = engine::platform::WindowOpening::Start(options);
//     engine::LoadStartScene(engine, path, error);                      // while the driver loads
//     engine::platform::Window window(engine, options, std::move(opening));  // waits, then finishes
//
// The thread calls SDL only, never the engine, and releases the context before it ends; the Window
// makes it current on its own thread, so every GL call stays on that one thread. Where SDL wants
// its video calls on one thread (every platform but Linux) Start does the work at once instead.
// Options given to Start and to the Window must be the same. Nothing is logged from the thread:
// its warnings are logged by the Window that takes the result.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/platform/Window.h"

namespace engine::platform {

class WindowOpening {
public:
    // What the opening made: an SDL window and GL context (void* to keep SDL out of this
    // header), or the reason there are none.
    struct Result {
        void* window = nullptr;   // SDL_Window*
        void* context = nullptr;  // SDL_GLContext, current on no thread
        bool videoInit = false;   // SDL's video subsystem was initialised (quit it when done)
        std::string error;        // "" when window and context are made
        std::vector<std::string> warnings;
        std::unique_ptr<AudioDevice> audio;  // with options.audio: the sound device, opened or not
    };

    // Starts opening a window with these options (on a thread where that is safe).
    static std::unique_ptr<WindowOpening> Start(const WindowOptions& options);
    // Opens one on this thread now (what the thread runs; the context is left current here).
    static Result OpenNow(const WindowOptions& options);

    // Waits for the opening and hands its result over (once; later calls give an empty error
    // result).
    Result Take();
    // Waits for the opening; closes what nobody took.
    ~WindowOpening();
    WindowOpening(const WindowOpening&) = delete;
    WindowOpening& operator=(const WindowOpening&) = delete;

private:
    WindowOpening() = default;

    std::thread _thread;
    Result _result;
    bool _taken = false;
};

}  // namespace engine::platform
