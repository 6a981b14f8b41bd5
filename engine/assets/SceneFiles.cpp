/*
 * Finds a scene file, parses it and lets a SceneReader fill the given scene. LoadSceneFile does
 * the work; InstallSceneLoader wraps it for the scene manager, which wants a plain string as the
 * error, and LoadStartScene uses that loader for the first scene. The name chosen by FindSceneFile
 * is the one that the reader puts in its messages and origins.
 */
#include "engine/assets/SceneFiles.h"

#include <filesystem>
#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/Engine.h"
#include "engine/core/PathInside.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

// Finds the file of a scene path: inside the assets folder first, then as a file path. Gives
// the path to show in messages (relative to the assets folder when inside it).
bool FindSceneFile(const AssetDatabase& db, const std::string& path, std::string& absolute,
                   std::string& shown, std::string& error) {
    namespace fs = std::filesystem;
    // Taking an error code keeps the file checks from throwing on paths that cannot be examined.
    std::error_code ec;
    std::string normalised, ignored;
    if (AssetDatabase::NormalisePath(path, normalised, ignored) &&
        fs::is_regular_file(db.AbsolutePath(normalised), ec)) {
        // A refusal here ends the search with its message; the path is not tried again as a plain
        // file.
        if (!RealPathInside(db.Root(), db.AbsolutePath(normalised), absolute, error)) return false;
        shown = normalised;
        return true;
    }
    if (fs::is_regular_file(path, ec)) {
        absolute = fs::absolute(path, ec).lexically_normal().string();
        // With assets in /game/assets, /game/assets/rooms/a.json is shown as rooms/a.json. For
        // /game/b.json the relative path starts with "..", so the caller's own path is shown.
        const fs::path rel =
            fs::path(absolute).lexically_relative(fs::absolute(db.Root(), ec).lexically_normal());
        shown = (!rel.empty() && *rel.begin() != "..") ? rel.string() : path;
        return true;
    }
    error = fmt::format("no scene file '{}' (looked in {} and the working directory)", path, db.Root());
    return false;
}

}  // namespace

bool LoadSceneFile(Scene& scene, const std::string& path, LoadError* error) {
    AssetDatabase& db = scene.Engine().GetSystem<AssetDatabase>();
    std::string absolute, shown, message;
    LoadError local;
    // Gives the code below one place to write the failure, whether or not the caller wants it.
    LoadError& out = error ? *error : local;
    if (!FindSceneFile(db, path, absolute, shown, message)) {
        out = LoadError{path, "", "", "", message};
        return false;
    }
    nlohmann::ordered_json doc;
    if (!ReadJsonFile(absolute, doc, message)) {
        out = LoadError{shown, "", "", "", message};
        return false;
    }
    SceneReader reader(db, shown);
    return reader.ReadScene(doc, scene, out);
}

void InstallSceneLoader(engine::Engine& engine) {
    engine.SceneManager().SetPathLoader([](Scene& scene, const std::string& path, std::string& error) {
        LoadError loadError;
        if (LoadSceneFile(scene, path, &loadError)) return true;
        error = loadError.ToString();
        return false;
    });
}

// The loader has to be in place before LoadSceneNow, which needs it for a build-list path.
// Clearing the list first drops earlier entries, so this scene leads it.
bool LoadStartScene(engine::Engine& engine, const std::string& path, std::string& error) {
    InstallSceneLoader(engine);
    engine::SceneManager& scenes = engine.SceneManager();
    scenes.ClearBuildList();
    const int index = scenes.AddPathToBuildList(path);
    return scenes.LoadSceneNow(index, &error);
}

}  // namespace engine
