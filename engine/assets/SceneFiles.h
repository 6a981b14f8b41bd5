#pragma once
// Scene files (*.scene.json): loading into a scene, the scene manager's path loader, and the
// start-up load the app uses. Format: assets/README.md.
#include <string>

namespace engine {

class Engine;
class Scene;
struct LoadError;

// Reads a scene file and adds its objects to scene (they wake at once, roots in file order).
// path: relative to the assets folder, or a file path (absolute, or relative to the working
// directory) of a file outside it. False with *error filled, and nothing added, on failure.
bool LoadSceneFile(Scene& scene, const std::string& path, LoadError* error = nullptr);

// Installs LoadSceneFile as the scene manager's loader for build-list paths.
void InstallSceneLoader(engine::Engine& engine);

// Start-up: installs the loader, puts the scene file first in the build list and loads it as
// the active scene now. False with the loader's message in error (nothing of the scene left).
bool LoadStartScene(engine::Engine& engine, const std::string& path, std::string& error);

}  // namespace engine
