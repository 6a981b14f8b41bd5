#pragma once
// AssetDatabase: loads assets by path relative to the assets folder, caches them by path for the
// life of the engine, and hands out typed pointers (hold them in fields as Ref<T>).
//
//     auto& db = engine.GetSystem<engine::AssetDatabase>();
//     engine::Texture* wood = db.Load<engine::Texture>("textures/wood.png");   // nullptr + logged error on
//     failure
//
// Loaders by file name ending: .png .jpg .jpeg (Texture), .ttf .otf .font.json (Font),
// .wav .ogg (AudioClip), .material.json (Material), .template.json (Template), .gltf .glb
// (GltfModel, a template of the model's nodes), .asset.json (the data asset type the file names). Paths use
// '/', must stay inside the assets folder (no '..', not absolute) and are cached in normalised form. A failed
// load is not cached (a fixed file loads on the next try).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Engine.h"

namespace engine {

class Scene;
class GameObject;
class Template;

class AssetDatabase : public System {
public:
    explicit AssetDatabase(engine::Engine& engine);
    ~AssetDatabase() override;

    // Loads a file into a new asset; false with a message. path is normalised, absolute is its file.
    using Loader = std::function<std::unique_ptr<Asset>(AssetDatabase& db, const std::string& path,
                                                        const std::string& absolute, std::string& error)>;

    // The assets folder (absolute); default: Application::assetsPath.
    const std::string& Root() const { return root_; }
    // Changes the folder; cached assets stay cached.
    void SetRoot(std::string absoluteFolder);

    // The cached asset at path, or the asset loaded now; nullptr on failure, with the message in
    // *error when given, else logged as an error.
    Asset* Load(const std::string& path, std::string* error = nullptr);
    // Same, checking the type: a T or nullptr.
    template <class T>
    T* Load(const std::string& path, std::string* error = nullptr) {
        std::string message;
        Asset* asset = Load(path, &message);
        T* typed = dynamic_cast<T*>(asset);
        if (asset && !typed) message = WrongTypeMessage(path, *asset, typeid(T));
        if (!typed) Report(message, error);
        return typed;
    }
    // Load for a *.template.json file not yet cached that a field names: reads the file and checks
    // it is JSON (faults reported now, as Load would), and caches a Template built from that text
    // when its prototype is first wanted (Template::Root): a level's objects, and the templates and
    // models they name, are made when the level is. Any other asset loads now, as Load.
    Asset* LoadDeferred(const std::string& path, std::string* error = nullptr);
    // Builds a deferred template from its text (Template::Root calls it); on failure the error is
    // logged and the template stays empty.
    void BuildDeferred(Template& deferred);
    // The cached asset at path, without loading; nullptr when not cached.
    Asset* Find(const std::string& path) const;
    size_t CachedCount() const { return cache_.size(); }

    // Caches an asset made in code under a path (e.g. a generated texture, a test's data asset).
    // Returns it; nullptr (asset dropped, error logged) when the path is invalid or taken.
    Asset* Add(const std::string& path, std::unique_ptr<Asset> asset);
    // Installs or replaces the loader for file names ending in suffix (".png").
    void SetLoader(const std::string& suffix, Loader loader);

    // Normalises a path relative to the assets folder; false with a message when it is empty,
    // absolute or leaves the folder.
    static bool NormalisePath(const std::string& path, std::string& normalised, std::string& error);
    // The file of a (normalised) path.
    std::string AbsolutePath(const std::string& normalisedPath) const;

    // The scene holding template prototypes (never loaded, never woken).
    Scene& TemplateScene() { return *templateScene_; }
    // The template whose prototype contains this object, or nullptr for ordinary objects.
    Template* TemplateOf(const GameObject& object) const;

    engine::Engine& Engine() const { return engine_; }

    // Image files are checked whole when loaded (the default). A run that never draws (the
    // headless automatic player) reads a PNG's size only: its pixels are decoded, and checked,
    // if something ever asks for them (Texture::LoadSizeFromFile). Set before loading.
    void SetImagesReadForSizeOnly(bool sizeOnly) { imagesSizeOnly_ = sizeOnly; }
    bool ImagesReadForSizeOnly() const { return imagesSizeOnly_; }

private:
    // Runs the loader of a normalised path (cycle check, exceptions caught); nullptr with a message.
    std::unique_ptr<Asset> RunLoader(const std::string& normalised, std::string& message);
    static std::string WrongTypeMessage(const std::string& path, const Asset& asset,
                                        const std::type_info& wanted);
    static void Report(const std::string& message, std::string* error);
    const Loader* FindLoader(const std::string& path) const;

    engine::Engine& engine_;
    std::string root_;
    std::unordered_map<std::string, std::unique_ptr<Asset>> cache_;
    std::vector<std::pair<std::string, Loader>> loaders_;  // longest suffix first
    std::vector<std::string> loading_;                     // paths being loaded (template cycles)
    std::unique_ptr<Scene> templateScene_;
    bool imagesSizeOnly_ = false;
};

// Shortcut through Engine::Current(): the engine's asset database.
AssetDatabase& Assets();

}  // namespace engine
