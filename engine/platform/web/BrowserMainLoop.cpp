/*
 * Runs the game from the page's frame callback and keeps its saved files in step with IndexedDB.
 * MountSavedData loads the stored files asynchronously and reports back through
 * nestwork_saved_data_ready. RunInBrowser hands a heap-allocated Loop to the browser, which passes
 * it to Frame each time; Frame steps the engine and starts a sync when a commit was noted.
 */
#include "engine/platform/web/BrowserMainLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/web/BrowserCanvas.h"
#include "engine/prefs/SavedDataWrites.h"

namespace {

std::function<void()>& SavedDataReady() {
    static std::function<void()> ready;
    return ready;
}

struct Loop {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::platform::BrowserCanvas> canvas;
    std::function<void(engine::Engine&)> perFrame;
    double last = 0;
};

// Copies the in-memory files of the saved-data folder to IndexedDB. One sync at a time: a commit
// made while one is in flight is synced by the next frame's call.
void SyncSavedData() {
    const int started = EM_ASM_INT({
        if (Module.nestworkSyncing) return 0;
        Module.nestworkSyncing = true;
        FS.syncfs(
            false, function(err) {
                // Cleared after a failed sync too, or no later one could start.
                Module.nestworkSyncing = false;
                if (err) console.error('nestwork: saving to the browser storage failed: ' + err);
                Module.nestworkSyncs = (Module.nestworkSyncs || 0) + 1;
            });
        return 1;
    });
    // Frame has already taken the note, so it is raised again for the next frame to retry.
    if (!started) engine::NoteSavedDataWritten();
}

void Frame(void* data) {
    Loop& loop = *static_cast<Loop*>(data);
    const double now = emscripten_performance_now();
    if (loop.canvas->IsHidden()) {
        loop.last = now;  // time spent hidden is not game time
        return;
    }
    // A 16.7 ms frame gives 0.0167, a 3 s stall 0.25, and two equal timestamps 0.0001, so dt is
    // never zero.
    const float dt = std::clamp(static_cast<float>((now - loop.last) / 1000.0), 1e-4f, 0.25f);
    loop.last = now;
    loop.canvas->UpdateSize();
    if (loop.perFrame) loop.perFrame(*loop.engine);
    loop.engine->Step(dt);
    if (engine::TakeSavedDataWritten()) SyncSavedData();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void nestwork_saved_data_ready() {
    // The slot is emptied before the call, so the function runs once and may itself store a new
    // one.
    if (auto ready = std::exchange(SavedDataReady(), {})) ready();
}

namespace engine::platform {

void MountSavedData(const char* folder, std::function<void()> ready) {
    SavedDataReady() = std::move(ready);
    EM_ASM(
        {
            var folder = UTF8ToString($0);
            try {
                // mkdir throws when the folder already exists; the empty catch lets the mount go
                // on.
                FS.mkdir(folder);
            } catch (e) {
            }
            FS.mount(IDBFS, {}, folder);
            FS.syncfs(
                true, function(err) {
                    if (err) console.error('nestwork: the saved data could not be read: ' + err);
                    // Reached after a failed load too, so the caller is not left waiting.
                    _nestwork_saved_data_ready();
                });
        },
        folder);
}

void RunInBrowser(std::unique_ptr<engine::Engine> engine, std::function<void(engine::Engine&)> perFrame) {
    auto* loop = new Loop();  // lives as long as the page
    loop->engine = std::move(engine);
    // The canvas keeps a reference to the engine, so the engine must already be in the Loop.
    loop->canvas = std::make_unique<BrowserCanvas>(*loop->engine);
    loop->perFrame = std::move(perFrame);
    loop->last = emscripten_performance_now();
    if (!loop->canvas->IsOpen()) Log::Error("The game cannot be shown: " + loop->canvas->Error());
    // 0: the browser's own frame rate (requestAnimationFrame); false: return at once.
    emscripten_set_main_loop_arg(&Frame, loop, 0, false);
}

}  // namespace engine::platform
