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
//
// Hot reload (development mode): with SetTracksFiles(true) the database notes which file each
// load read and which assets were being loaded when it was asked for (a level template names a
// cradle template, a level's data names its template), and tells a listener of every file it
// reads (engine/platform/HotReload watches them). Reload(paths) then loads those files again and
// puts each new asset in the place of the old one (Object::SwapHandles: every Ref now reads the
// new asset; a texture reloads its pixels into the same object, so the renderer uploads it
// again), rebuilding the assets that depend on them after them; a file that fails keeps the
// old asset and returns its error. Old assets are kept until the database goes (objects built
// from them may still point into them). Without tracking nothing of this costs anything.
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

// Where a live object was read from (development mode): the file, the JSON pointer of the
// object's entry in it ("/root/children/2"), and, for objects copied from a template that entry
// instances, the names from the instance's root down to the object ("" for the root itself).
// The inspector writes its changes back there.
struct ObjectOrigin {
    std::string file;   // asset path of the scene or template file
    std::string entry;  // JSON pointer of the entry
    std::string path;   // below a template instance entry; "" otherwise
};

class AssetDatabase : public System {
public:
    explicit AssetDatabase(engine::Engine& engine);
    ~AssetDatabase() override;

    // Loads a file into a new asset; false with a message. path is normalised, absolute is its file.
    using Loader = std::function<std::unique_ptr<Asset>(AssetDatabase& db, const std::string& path,
                                                        const std::string& absolute, std::string& error)>;

    // The assets folder (absolute); default: Application::assetsPath.
    const std::string& Root() const { return _root; }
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
    size_t CachedCount() const { return _cache.size(); }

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
    Scene& TemplateScene() { return *_templateScene; }
    // The template whose prototype contains this object, or nullptr for ordinary objects.
    Template* TemplateOf(const GameObject& object) const;

    engine::Engine& Engine() const { return _engine; }

    // --- Hot reload -------------------------------------------------------------------------
    // Notes the files read and the dependencies between assets from now on (set before loading).
    void SetTracksFiles(bool tracks) { _tracksFiles = tracks; }
    bool TracksFiles() const { return _tracksFiles; }
    // Called with the normalised path of every file the database reads while tracking (nullptr:
    // none). The paths read before it was set are in ReadFiles().
    void SetFileReadListener(std::function<void(const std::string& normalisedPath)> listener) {
        _fileReadListener = std::move(listener);
    }
    // Every file read while tracking, in the order first read.
    const std::vector<std::string>& ReadFiles() const { return _readFiles; }
    // Records that a file outside the loaders was read (a scene file): it is watched like the
    // others. Does nothing unless tracking.
    void NoteFileRead(const std::string& normalisedPath);
    // The cached assets that were loading when `path` was asked for (direct dependents only).
    std::vector<std::string> DependentsOf(const std::string& path) const;

    // Origins (kept while tracking): the file entry each object read from a file came from;
    // copies of an object (Instantiate) share its origin. nullptr for objects made in code.
    void SetOrigin(const Object& object, ObjectOrigin origin);
    const ObjectOrigin* OriginOf(const Object& object) const;
    void CopyOrigin(const Object& from, const Object& to);

    struct ReloadResult {
        std::vector<std::string> reloaded;  // assets replaced, each after the ones it depends on
        std::vector<std::pair<std::string, std::string>> errors;  // (path, message) of each that failed
    };
    // Loads the changed files (normalised paths) again, and every cached asset that depends on
    // them, in place; files never cached are skipped. Reload listeners hear of what was reloaded.
    ReloadResult Reload(const std::vector<std::string>& changedPaths);
    // Called after every Reload that replaced something, with the paths replaced. Returns an id
    // for RemoveReloadListener.
    int AddReloadListener(std::function<void(const std::vector<std::string>& reloaded)> listener);
    void RemoveReloadListener(int id);

    // Image files are checked whole when loaded (the default). A run that never draws (the
    // headless automatic player) reads a PNG's size only: its pixels are decoded, and checked,
    // if something ever asks for them (Texture::LoadSizeFromFile). Set before loading.
    void SetImagesReadForSizeOnly(bool sizeOnly) { _imagesSizeOnly = sizeOnly; }
    bool ImagesReadForSizeOnly() const { return _imagesSizeOnly; }

private:
    // Runs the loader of a normalised path (cycle check, exceptions caught); nullptr with a message.
    std::unique_ptr<Asset> RunLoader(const std::string& normalised, std::string& message);
    static std::string WrongTypeMessage(const std::string& path, const Asset& asset,
                                        const std::type_info& wanted);
    static void Report(const std::string& message, std::string* error);
    const Loader* FindLoader(const std::string& path) const;
    void NoteDependency(const std::string& normalised);
    bool ReloadOne(const std::string& path, std::string& error);

    engine::Engine& _engine;
    std::string _root;
    std::unordered_map<std::string, std::unique_ptr<Asset>> _cache;
    std::vector<std::pair<std::string, Loader>> _loaders;  // longest suffix first
    std::vector<std::string> _loading;                     // paths being loaded (template cycles)
    std::unordered_map<std::string, std::string> _failedNow;  // failed during the current load
    // True (message set) when loading normalised now would nest templates past MAX_TEMPLATE_NESTING.
    bool TooDeep(const std::string& normalised, std::string& message) const;
    std::unique_ptr<Scene> _templateScene;
    bool _imagesSizeOnly = false;

    bool _tracksFiles = false;
    std::function<void(const std::string&)> _fileReadListener;
    std::vector<std::string> _readFiles;
    std::unordered_map<std::string, std::vector<std::string>> _dependents;  // path -> loaded while asked
    std::unordered_map<uint32_t, std::pair<uint32_t, ObjectOrigin>> _origins;  // by handle index
    std::vector<std::unique_ptr<Asset>> _retired;  // replaced by Reload, kept for what points into them
    std::vector<std::pair<int, std::function<void(const std::vector<std::string>&)>>> _reloadListeners;
    int _nextReloadListener = 1;
};

// Shortcut through Engine::Current(): the engine's asset database.
AssetDatabase& Assets();

}  // namespace engine
