#pragma once
// HotReload: development mode's file watching. Every file the asset database reads (templates,
// level data, materials, textures, sounds, models, and the scene files it is told of) is watched
// with a FileWatcher; when one changes on disk, AssetDatabase::Reload loads it again, with
// everything built from it, and the database's reload listeners rebuild what the game made of
// them (the level manager reloads the current level in place).
//
//     engine.GetSystem<engine::platform::HotReload>();   // before the scene loads (the app's --dev)
//
// Timing: changes are looked for at the start of every frame (the Input phase, before any
// component runs); a file is reloaded once its writes have been quiet for the watcher's settle
// time (0.1 s), so a change shows within a fraction of a second.
// A file that fails to load keeps what the game had; its error is logged (once per change) and
// shown on the overlay ("Hot reload: ...") until a later change of it loads. Made only on demand:
// a run without it watches nothing and tracks nothing.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/FileWatcher.h"

namespace engine::platform {

class HotReload : public System {
public:
    // Turns on the database's file tracking and watches every file it has read so far.
    explicit HotReload(engine::Engine& engine);
    ~HotReload() override;

    // Polls the watcher and reloads what changed (frame step 2).
    void Input() override;
    // Records the overlay label of the current load errors.
    void Render() override;

    // Reloads these files (normalised asset paths) now, as a change on disk would.
    void ReloadNow(const std::vector<std::string>& paths);

    // The load errors shown, one per file that failed its last reload, by asset path.
    const std::unordered_map<std::string, std::string>& Errors() const { return _errors; }
    // The text of the overlay label ("" when there is no error).
    std::string OverlayText() const;
    // Number of reloads that replaced something, since the start.
    int ReloadCount() const { return _reloadCount; }

    FileWatcher& Watcher() { return _watcher; }

private:
    void WatchFile(const std::string& path);

    engine::Engine& _engine;
    FileWatcher _watcher;
    std::unordered_map<std::string, std::string> _byFile;  // absolute file -> asset path
    std::unordered_map<std::string, std::string> _errors;  // asset path -> message
    int _reloadCount = 0;
};

}  // namespace engine::platform
