#pragma once
// The browser build's main loop: the page's frame callback (requestAnimationFrame) runs one
// engine Step per displayed frame, with the measured frame time (clamped to 0.25 s).
//
//     engine::platform::RunInBrowser(std::move(engine), perFrame);   // returns at once
//
// The engine is handed over and lives as long as the page. perFrame (optional) runs before each
// Step (the automatic player drives the game from there). While the page is hidden no frame is
// stepped and the time spent hidden is not counted. After each frame the saved data (preferences,
// analytics outbox) written during it is synced to the browser's storage (IndexedDB), so what a
// frame saved survives a reload from the end of that frame on.
#include <functional>
#include <memory>

namespace engine {
class Engine;
}

namespace engine::platform {

// Mounts the browser's persistent storage at `folder` (IndexedDB behind Emscripten's IDBFS) and
// loads what an earlier visit saved; `ready` runs once it is loaded (asynchronously). Call before
// opening the preferences store.
void MountSavedData(const char* folder, std::function<void()> ready);

// Opens the canvas and runs frames from the page's frame callback until the page closes; returns
// at once (the frames run after the caller has returned to the browser).
void RunInBrowser(std::unique_ptr<engine::Engine> engine, std::function<void(engine::Engine&)> perFrame = {});

}  // namespace engine::platform
