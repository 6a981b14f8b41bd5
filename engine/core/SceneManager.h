#pragma once
// SceneManager: the build list, the active scene, scene loads and the scene-loaded notification.
//
// A load replaces the active scene at the end of the frame (step 12 of the frame): every object
// of the old scene is destroyed, except those marked to survive loads; then the new scene is
// filled by its builder and OnSceneLoaded is raised.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/Notification.h"

namespace engine {

class Scene;
class Engine;

class SceneManager {
public:
    // Fills a fresh scene; returns false with a message on failure.
    using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;
    // Turns a scene path into a builder (installed by the asset layer for *.scene.json files).
    using PathLoader = std::function<bool(Scene& scene, const std::string& path, std::string& error)>;

    explicit SceneManager(engine::Engine& engine);
    ~SceneManager();

    // Build list: scene i is built by its builder, or loaded from its path by the path loader.
    int AddToBuildList(const std::string& name, SceneBuilder builder);
    int AddPathToBuildList(const std::string& path);
    void ClearBuildList();
    int SceneCountInBuildSettings() const { return static_cast<int>(_build.size()); }
    const std::string& BuildSceneName(int index) const;
    void SetPathLoader(PathLoader loader) { _pathLoader = std::move(loader); }

    Scene& ActiveScene() { return *_active; }
    int ActiveBuildIndex() const;
    // Scene of objects that survive loads.
    Scene& PersistentScene() { return *_persistent; }

    // Queues a load of the build-list scene (replaces the active scene at the end of the frame).
    // Returns false, logging an error, when the index is outside the build list.
    bool LoadScene(int buildIndex);
    // Loads the build-list scene now (used at start-up, outside a frame). False on failure.
    bool LoadSceneNow(int buildIndex, std::string* error = nullptr);
    bool HasPendingLoad() const { return _pendingLoad >= 0; }

    // Raised after a load has filled the new active scene (argument: its build index).
    Notification<int> OnSceneLoaded;

    // Called by the engine at the end of the frame.
    void ProcessPendingLoad();
    // All loaded scenes: the active one, then the persistent one.
    std::vector<Scene*> LoadedScenes() const;

private:
    struct Entry {
        std::string name;
        std::string path;
        SceneBuilder builder;
    };
    engine::Engine& _engine;
    std::vector<Entry> _build;
    PathLoader _pathLoader;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    int _pendingLoad = -1;
};

}  // namespace engine
