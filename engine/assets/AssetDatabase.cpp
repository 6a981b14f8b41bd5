/*
 * Turns asset paths into cached objects and keeps them current. Load, LoadDeferred, Find and Add
 * normalise the path first, because the cache and the lists beside it are keyed by that form. A
 * cache miss goes through RunLoader, which picks a loader by suffix and keeps the path on the
 * _loading stack while it runs; the cycle check, the nesting limit, dependency notes and the life
 * of _failedNow all read that stack. A template may instead be cached as text and built later by
 * BuildDeferred. Reload runs the loaders again and puts the results behind the existing handles.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>

#include "engine/assets/AssetLoaders.h"
#include "engine/core/FileBytes.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PathInside.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

AssetDatabase::AssetDatabase(engine::Engine& engine)
    : _engine(engine), _root(engine.Application().assetsPath) {
    _templateScene = std::make_unique<Scene>(engine, "Templates", -1);
    RegisterBuiltInLoaders(*this);
}

AssetDatabase::~AssetDatabase() {
    // Prototypes first (they never woke, so they go without lifecycle calls), then the assets.
    _templateScene.reset();
    _cache.clear();
    _retired.clear();
}

void AssetDatabase::SetRoot(std::string absoluteFolder) {
    _root = std::move(absoluteFolder);
}

// Splits at '/', drops empty and "." parts and joins the rest, so "textures//./wood.png" and
// "textures/wood.png" share one cache entry. normalised is written only on success, error only on
// failure.
bool AssetDatabase::NormalisePath(const std::string& path, std::string& normalised, std::string& error) {
    if (path.empty()) {
        error = "an empty asset path";
        return false;
    }
    // A colon as second character marks a drive path such as "C:/wood.png". File calls that take C
    // strings would stop at an embedded zero character.
    if (path[0] == '/' || path.find('\\') != std::string::npos || path.find('\0') != std::string::npos ||
        (path.size() > 1 && path[1] == ':')) {
        error =
            fmt::format("asset path '{}' must be relative to the assets folder, with '/' separators", path);
        return false;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    // The bound includes path.size(): for "a/" start reaches 2, the size, and substr gives an
    // empty part that is dropped. For "a/b" start ends at 4, past the size of 3.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(start, slash - start);
        if (part == "..") {
            error = fmt::format("asset path '{}' leaves the assets folder ('..' is not allowed)", path);
            return false;
        }
        if (!part.empty() && part != ".") parts.push_back(std::move(part));
        start = slash + 1;
    }
    if (parts.empty()) {
        error = fmt::format("asset path '{}' names no file", path);
        return false;
    }
    normalised.clear();
    for (const std::string& p : parts) normalised += (normalised.empty() ? "" : "/") + p;
    return true;
}

std::string AssetDatabase::AbsolutePath(const std::string& normalisedPath) const {
    return (std::filesystem::path(_root) / normalisedPath).string();
}

void AssetDatabase::Report(const std::string& message, std::string* error) {
    if (error)
        *error = message;
    else
        Log::Error(message);
}

std::string AssetDatabase::WrongTypeMessage(const std::string& path, const Asset& asset,
                                            const std::type_info& wanted) {
    std::string want = detail::DemangledName(wanted);
    if (auto c = want.rfind("::"); c != std::string::npos) want = want.substr(c + 2);
    return fmt::format("asset '{}' is a {}, not a {}", path, asset.TypeName(), want);
}

// Takes the first match, which is the longest since SetLoader keeps long suffixes in front. The
// comparison is case-sensitive, so ".PNG" does not match ".png". The pointer goes into _loaders
// and is valid only until the next SetLoader.
const AssetDatabase::Loader* AssetDatabase::FindLoader(const std::string& path) const {
    for (const auto& [suffix, loader] : _loaders)
        if (path.size() >= suffix.size() &&
            path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
            return &loader;
    return nullptr;
}

void AssetDatabase::SetLoader(const std::string& suffix, Loader loader) {
    std::erase_if(_loaders, [&](const auto& entry) { return entry.first == suffix; });
    _loaders.emplace_back(suffix, std::move(loader));
    std::stable_sort(_loaders.begin(), _loaders.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

Asset* AssetDatabase::Find(const std::string& path) const {
    std::string normalised, ignored;
    if (!NormalisePath(path, normalised, ignored)) return nullptr;
    auto it = _cache.find(normalised);
    return it == _cache.end() ? nullptr : it->second.get();
}

Asset* AssetDatabase::Load(const std::string& path, std::string* error) {
    std::string normalised, message;
    if (!NormalisePath(path, normalised, message)) {
        Report(message, error);
        return nullptr;
    }
    // Noted before the cache lookup: a second template that names an already cached texture
    // depends on it too, and Reload would miss that template if only real loads were noted.
    if (_tracksFiles) NoteDependency(normalised);
    if (auto it = _cache.find(normalised); it != _cache.end()) return it->second.get();
    // A file that failed while the current load runs fails again at once: a template that names a
    // broken one twice, nested, would otherwise retry it twice as often at every level.
    if (auto it = _failedNow.find(normalised); it != _failedNow.end()) {
        Report(it->second, error);
        return nullptr;
    }
    std::unique_ptr<Asset> asset = RunLoader(normalised, message);
    if (!asset) {
        // RunLoader has already popped its own path, so a non-empty stack means an outer load is
        // still running. A failure at top level is not remembered, and the next call reads the
        // file again.
        if (!_loading.empty()) _failedNow.emplace(normalised, message);
        Report(message, error);
        return nullptr;
    }
    asset->SetPath(normalised);
    Asset* raw = asset.get();
    _cache.emplace(normalised, std::move(asset));
    return raw;
}

// Makes the asset but does not cache it: Load adds it as a new entry, while ReloadOne may still
// turn it down.
std::unique_ptr<Asset> AssetDatabase::RunLoader(const std::string& normalised, std::string& message) {
    // With a, b and c loading in that order, a request for b starts the chain at the first b and
    // gives "b -> c -> b"; a is left out as it is not part of the cycle.
    if (std::find(_loading.begin(), _loading.end(), normalised) != _loading.end()) {
        std::string chain;
        for (auto it = std::find(_loading.begin(), _loading.end(), normalised); it != _loading.end(); ++it)
            chain += *it + " -> ";
        message = fmt::format("template cycle: {}{}", chain, normalised);
        return nullptr;
    }
    if (std::string why; TooDeep(normalised, why)) {
        message = why;
        return nullptr;
    }
    const Loader* loader = FindLoader(normalised);
    if (!loader) {
        message = fmt::format("asset '{}' has a file type the asset database cannot load", normalised);
        return nullptr;
    }
    std::string absolute = AbsolutePath(normalised);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(absolute, ec)) {
        message = fmt::format("missing asset '{}' (no such file in the assets folder)", normalised);
        return nullptr;
    }
    if (std::string why; !RealPathInside(_root, absolute, absolute, why)) {
        message = fmt::format("asset '{}': {}", normalised, why);
        return nullptr;
    }
    NoteFileRead(normalised);
    _loading.push_back(normalised);
    std::unique_ptr<Asset> asset;
    try {
        asset = (*loader)(*this, normalised, absolute, message);
    } catch (const std::exception& e) {
        // Loaders check what they read and report faults as messages; this keeps one they missed
        // (or running out of memory) to this asset instead of stopping the game.
        asset.reset();
        message = fmt::format("{}: cannot be read: {}", normalised, e.what());
    }
    // Also reached after a caught exception. A path left on the stack would make its next load
    // look like a cycle.
    _loading.pop_back();
    // The outermost load has ended: failures are forgotten so that a corrected file gets a new
    // try.
    if (_loading.empty()) _failedNow.clear();
    return asset;
}

// Counts every path being loaded, whatever its kind. If the limit were 3 and a, b and c were
// loading, d would be refused with "a -> ... -> c -> d".
bool AssetDatabase::TooDeep(const std::string& normalised, std::string& message) const {
    if (_loading.size() < static_cast<size_t>(MAX_TEMPLATE_NESTING)) return false;
    message = fmt::format("{}: templates nested more than {} deep, the most allowed ({} -> ... -> {} -> {})",
                          normalised, MAX_TEMPLATE_NESTING, _loading.front(), _loading.back(), normalised);
    return true;
}

// Bypasses RunLoader for a template not yet cached, so the file checks are repeated here. Only the
// form of the text is checked now; faults in what it says show up when BuildDeferred builds it.
Asset* AssetDatabase::LoadDeferred(const std::string& path, std::string* error) {
    static const std::string SUFFIX = ".template.json";
    std::string normalised, message;
    if (!NormalisePath(path, normalised, message)) {
        Report(message, error);
        return nullptr;
    }
    if (_tracksFiles) NoteDependency(normalised);
    if (auto it = _cache.find(normalised); it != _cache.end()) return it->second.get();
    // A template that names itself while it loads meets Load's cycle check, as before: deferring
    // it would cache a second asset under the path being loaded.
    if (normalised.size() < SUFFIX.size() ||
        normalised.compare(normalised.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) != 0 ||
        std::find(_loading.begin(), _loading.end(), normalised) != _loading.end())
        return Load(normalised, error);
    std::string absolute = AbsolutePath(normalised);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(absolute, ec)) {
        Report(fmt::format("missing asset '{}' (no such file in the assets folder)", normalised), error);
        return nullptr;
    }
    if (std::string why; !RealPathInside(_root, absolute, absolute, why)) {
        Report(fmt::format("asset '{}': {}", normalised, why), error);
        return nullptr;
    }
    NoteFileRead(normalised);
    std::string text;
    if (!ReadFileText(absolute, text, message, MAX_JSON_FILE_BYTES) || !CheckJsonText(text, message)) {
        Report(LoadError{normalised, "", "", "", message}.ToString(), error);
        return nullptr;
    }
    auto deferred = std::make_unique<Template>();
    deferred->SetPath(normalised);
    deferred->SetDeferred(this, std::move(text));
    Asset* raw = deferred.get();
    _cache.emplace(normalised, std::move(deferred));
    return raw;
}

void AssetDatabase::BuildDeferred(Template& deferred) {
    if (!deferred.IsDeferred()) return;
    const std::string path = deferred.Path();
    std::string message;
    if (TooDeep(path, message)) {
        // Left deferred: a later use from a shallower place builds it.
        Log::Error(fmt::format("{}; the template stays empty here", message));
        return;
    }
    // Taken only once the depth check has passed, since a template refused above needs its text
    // for a later try.
    const std::string text = deferred.TakeDeferred();
    std::unique_ptr<Asset> built;
    nlohmann::ordered_json doc;
    _loading.push_back(path);  // for the cycle check of the templates it loads
    try {
        if (ParseJson(text, doc, message))
            built = TemplateFromJson(*this, path, doc, message);
        else
            message = LoadError{path, "", "", "", message}.ToString();
    } catch (const std::exception& e) {
        built.reset();
        message = fmt::format("{}: cannot be read: {}", path, e.what());
    }
    _loading.pop_back();
    if (_loading.empty()) _failedNow.clear();
    auto* made = dynamic_cast<Template*>(built.get());
    if (!made) {
        Log::Error(fmt::format("{}; the template stays empty", message));
        return;
    }
    // Only the prototype moves over. The Template made here is temporary; the cached one, which
    // fields may already point at, keeps its identity.
    deferred.SetPrototype(made->BuiltRoot(), made->RootActive());
}

Asset* AssetDatabase::Add(const std::string& path, std::unique_ptr<Asset> asset) {
    std::string normalised, message;
    if (!asset) return nullptr;
    if (!NormalisePath(path, normalised, message)) {
        Log::Error(message);
        return nullptr;
    }
    // Without this check emplace would keep the existing entry and could destroy the new asset,
    // leaving raw pointing at freed memory.
    if (_cache.count(normalised)) {
        Log::Error(fmt::format("asset path '{}' is taken: pick another path for the new asset", normalised));
        return nullptr;
    }
    asset->SetPath(normalised);
    Asset* raw = asset.get();
    _cache.emplace(normalised, std::move(asset));
    return raw;
}

Template* AssetDatabase::TemplateOf(const GameObject& object) const {
    if (object.Scene() != _templateScene.get()) return nullptr;
    const GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    // BuiltRoot is used because Root would build deferred templates, which can add to _cache while
    // this loop walks it.
    for (const auto& [path, asset] : _cache)
        if (auto* t = dynamic_cast<Template*>(asset.get()); t && t->BuiltRoot() == root) return t;
    return nullptr;
}

void AssetDatabase::NoteFileRead(const std::string& normalisedPath) {
    if (!_tracksFiles) return;
    // A path already listed returns before the listener call, so each file is announced once and a
    // reload does not announce it again.
    if (std::find(_readFiles.begin(), _readFiles.end(), normalisedPath) != _readFiles.end()) return;
    _readFiles.push_back(normalisedPath);
    if (_fileReadListener) _fileReadListener(normalisedPath);
}

void AssetDatabase::SetOrigin(const Object& object, ObjectOrigin origin) {
    if (!_tracksFiles) return;
    _origins[object.HandleIndex()] = {object.HandleGeneration(), std::move(origin)};
}

const ObjectOrigin* AssetDatabase::OriginOf(const Object& object) const {
    auto it = _origins.find(object.HandleIndex());
    // An index can be taken over by a newer object: an entry stored for index 7, generation 2 is
    // not returned for index 7, generation 3, and the next SetOrigin for that object overwrites
    // it.
    if (it == _origins.end() || it->second.first != object.HandleGeneration()) return nullptr;
    return &it->second.second;
}

void AssetDatabase::CopyOrigin(const Object& from, const Object& to) {
    if (const ObjectOrigin* origin = OriginOf(from)) {
        ObjectOrigin copy = *origin;
        SetOrigin(to, std::move(copy));
    }
}

// The innermost loading asset becomes a dependent of the one asked for: if level.template.json is
// loading and asks for wood.png, the list of wood.png gains the level. Outer loads are not added,
// as Reload follows the lists step by step. Entries are never removed.
void AssetDatabase::NoteDependency(const std::string& normalised) {
    if (_loading.empty() || _loading.back() == normalised) return;
    std::vector<std::string>& list = _dependents[normalised];
    if (std::find(list.begin(), list.end(), _loading.back()) == list.end()) list.push_back(_loading.back());
}

std::vector<std::string> AssetDatabase::DependentsOf(const std::string& path) const {
    auto it = _dependents.find(path);
    return it == _dependents.end() ? std::vector<std::string>{} : it->second;
}

bool AssetDatabase::ReloadOne(const std::string& path, std::string& error) {
    auto it = _cache.find(path);
    if (it == _cache.end()) return true;
    Asset* old = it->second.get();
    if (auto* texture = dynamic_cast<Texture*>(old)) {
        // In place: the renderer sees a new Version() and uploads the new pixels.
        std::string message;
        const std::string absolute = AbsolutePath(path);
        const bool ok = _imagesSizeOnly ? texture->LoadSizeFromFile(absolute, message)
                                        : texture->LoadFromFile(absolute, message);
        if (!ok) error = LoadError{path, "", "", "", message}.ToString();
        return ok;
    }
    std::string message;
    std::unique_ptr<Asset> fresh = RunLoader(path, message);
    if (!fresh) {
        error = message;
        return false;
    }
    const Asset& made = *fresh;
    // Ref<T> holders rely on the type behind the handle. An .asset.json whose "type" was edited,
    // say, builds a different class, and swapping it in would give them an object of the wrong
    // type.
    if (typeid(made) != typeid(*old)) {
        error = fmt::format("{}: now makes a {} where the game holds a {}; restart to use it", path,
                            fresh->TypeName(), old->TypeName());
        return false;
    }
    fresh->SetPath(path);
    // Both objects must be alive for the swap. Afterwards the old handle leads to the fresh asset,
    // and the old object is kept in _retired instead of being destroyed.
    Object::SwapHandles(*old, *fresh);
    _retired.push_back(std::move(it->second));
    it->second = std::move(fresh);
    return true;
}

// Collects the cached assets that the changes reach, orders them so that each comes after what it
// was built from, then reloads them one by one. One failure does not stop unrelated assets.
AssetDatabase::ReloadResult AssetDatabase::Reload(const std::vector<std::string>& changedPaths) {
    ReloadResult result;
    // The changed assets and everything that was loading when they were asked for, transitively.
    std::vector<std::string> affected;
    std::vector<std::string> queue;
    for (const std::string& p : changedPaths)
        if (_cache.count(p)) queue.push_back(p);
    while (!queue.empty()) {
        std::string p = std::move(queue.back());
        queue.pop_back();
        if (std::find(affected.begin(), affected.end(), p) != affected.end()) continue;
        affected.push_back(p);
        for (const std::string& d : DependentsOf(p))
            if (_cache.count(d)) queue.push_back(d);
    }
    // Each after what it depends on (within the affected set): depth first over dependencies.
    std::vector<std::string> order;
    std::vector<std::string> visiting;
    // Appends p only after the affected assets it was built from. If a level names a cradle and
    // the cradle names wood.png, visit(level) first visits the cradle, which first visits
    // wood.png, giving wood.png, cradle, level. visiting stops endless recursion on a loop. It is
    // a std::function because the lambda calls itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& p) {
        if (std::find(order.begin(), order.end(), p) != order.end() ||
            std::find(visiting.begin(), visiting.end(), p) != visiting.end())
            return;
        visiting.push_back(p);
        for (const std::string& q : affected) {
            const std::vector<std::string> deps = DependentsOf(q);
            if (std::find(deps.begin(), deps.end(), p) != deps.end()) visit(q);
        }
        visiting.pop_back();
        order.push_back(p);
    };
    for (const std::string& p : affected) visit(p);
    // An asset built from a file that failed is left as it is: rebuilding it would only bring
    // back the old version of that file (and reset whatever the game made of it).
    std::vector<std::string> failed;
    for (const std::string& p : order) {
        const bool fromFailed = std::any_of(failed.begin(), failed.end(), [&](const std::string& f) {
            const std::vector<std::string> deps = DependentsOf(f);
            return std::find(deps.begin(), deps.end(), p) != deps.end();
        });
        if (fromFailed) {
            // Joining failed passes the skip on to its own dependents. No error entry is made, so
            // result.errors names only the files that really failed.
            failed.push_back(p);
            continue;
        }
        std::string error;
        if (ReloadOne(p, error)) {
            result.reloaded.push_back(p);
        } else {
            Log::Error(fmt::format("Hot reload: {}; the game keeps the version it had", error));
            result.errors.emplace_back(p, error);
            failed.push_back(p);
        }
    }
    if (!result.reloaded.empty()) {
        const auto listeners = _reloadListeners;  // a listener may add or remove listeners
        for (const auto& [id, listener] : listeners) listener(result.reloaded);
    }
    return result;
}

int AssetDatabase::AddReloadListener(std::function<void(const std::vector<std::string>&)> listener) {
    // Ids only count up, so the id of a removed listener does not come to mean another one.
    const int id = _nextReloadListener++;
    _reloadListeners.emplace_back(id, std::move(listener));
    return id;
}

void AssetDatabase::RemoveReloadListener(int id) {
    std::erase_if(_reloadListeners, [id](const auto& entry) { return entry.first == id; });
}

AssetDatabase& Assets() {
    return Engine::Current().GetSystem<AssetDatabase>();
}

}  // namespace engine
