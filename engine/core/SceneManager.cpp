/*
 * Keeps the list of loadable scenes and swaps the active scene for one of them. LoadScene only
 * records an index; ProcessPendingLoad later passes it to LoadSceneNow, which destroys the old
 * objects, makes an empty scene and fills it through the entry's builder or the path loader. The
 * persistent scene is created once and is not touched by a load.
 */
#include "engine/core/SceneManager.h"
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneManager::SceneManager(engine::Engine& engine) : _engine(engine) {
    // Build index -1 matches no entry of the build list.
    _active = std::make_unique<Scene>(engine, "Untitled", -1);
    _persistent = std::make_unique<Scene>(engine, "DontDestroyOnLoad", -1);
}

// Defined here because destroying the unique_ptr members needs the full Scene type, which the
// header only declares.
SceneManager::~SceneManager() = default;

int SceneManager::AddToBuildList(const std::string& name, SceneBuilder builder) {
    _build.push_back(Entry{name, "", std::move(builder)});
    return static_cast<int>(_build.size()) - 1;
}

// The name is the file name up to its first dot: "levels/Cave.scene.json" gives "Cave". The
// folders are cut first, so dots in them do not matter. The null builder sends the entry to the
// path loader.
int SceneManager::AddPathToBuildList(const std::string& path) {
    std::string name = path;
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
    _build.push_back(Entry{name, path, nullptr});
    return static_cast<int>(_build.size()) - 1;
}

void SceneManager::ClearBuildList() {
    _build.clear();
}

// An index out of range gives a static empty string, so the returned reference is valid. A
// reference to a real name lasts only until the build list changes.
const std::string& SceneManager::BuildSceneName(int index) const {
    static const std::string none;
    return index >= 0 && index < SceneCountInBuildSettings() ? _build[index].name : none;
}

int SceneManager::ActiveBuildIndex() const {
    return _active->BuildIndex();
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        Log::Error(
            fmt::format("Scene with build index {} couldn't be loaded because it is not in the build list "
                        "({} scenes)",
                        buildIndex, SceneCountInBuildSettings()));
        return false;
    }
    // A second request before the load is processed replaces the first.
    _pendingLoad = buildIndex;
    return true;
}

void SceneManager::ProcessPendingLoad() {
    if (_pendingLoad < 0) return;
    int index = _pendingLoad;
    // Cleared before loading, so a load requested by a callback or builder during this one stays
    // queued for the next call.
    _pendingLoad = -1;
    std::string error;
    if (!LoadSceneNow(index, &error)) Log::Error(error);
}

// Checks the index again because the build list may have changed since LoadScene queued it. On a
// builder or loader failure the old scene is already gone, the new one stays active as far as it
// was filled, and OnSceneLoaded is not raised.
bool SceneManager::LoadSceneNow(int buildIndex, std::string* error) {
    if (buildIndex < 0 || buildIndex >= SceneCountInBuildSettings()) {
        if (error) *error = fmt::format("Scene build index {} is outside the build list", buildIndex);
        return false;
    }
    // A copy: OnDestroy callbacks of the old scene and the builder may add to the build list.
    const Entry entry = _build[buildIndex];
    // Destroy the old scene's objects with their lifecycle, then build the new one.
    std::vector<GameObject*> roots = _active->RootObjects();
    // Goes through a copy of the roots, last first, so changes to the scene's own list do not
    // disturb the loop.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) _engine.DestroyImmediate(*it);
    _active = std::make_unique<Scene>(_engine, entry.name, buildIndex);
    _active->SetPath(entry.path);
    std::string message;
    bool ok = true;
    if (entry.builder)
        ok = entry.builder(*_active, message);
    else if (_pathLoader)
        ok = _pathLoader(*_active, entry.path, message);
    else {
        ok = false;
        message = fmt::format("No loader is installed for scene file '{}'", entry.path);
    }
    if (!ok) {
        if (error) *error = message;
        return false;
    }
    OnSceneLoaded.Raise(buildIndex);
    return true;
}

// The first pointer is good only until the next load replaces the active scene.
std::vector<Scene*> SceneManager::LoadedScenes() const {
    return {_active.get(), _persistent.get()};
}

}  // namespace engine
