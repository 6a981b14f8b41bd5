/*
 * Builds the built-in kinds of asset from their files. RegisterBuiltInLoaders ties file name
 * endings to loader functions; AssetDatabase calls one after checking the path, and gets a new
 * asset, or null with a message. The JSON kinds share LoadJson, which parses the file and hands
 * the document to a FromJson function. Those functions take a parsed document, so TemplateFromJson
 * also serves templates whose text was kept to be built later. References inside a material or
 * data asset are read through a FileRefCodec that has the database.
 */
#include "engine/assets/AssetLoaders.h"

#include <cstdint>
#include <filesystem>
#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/FileRefCodec.h"
#include "engine/assets/Font.h"
#include "engine/assets/GltfModel.h"
#include "engine/assets/GltfReader.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/LoadError.h"
#include "engine/assets/Material.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/Template.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/core/PathInside.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* SYSTEM_FONT_FOLDER = "/usr/share/fonts/truetype";

// An asset whose type reads its own file: T::LoadFromFile(absolute, message).
template <class T>
std::unique_ptr<Asset> LoadFromFile(AssetDatabase&, const std::string& path, const std::string& absolute,
                                    std::string& error) {
    auto asset = std::make_unique<T>();
    std::string message;
    if (!asset->LoadFromFile(absolute, message)) {
        error = LoadError{path, "", "", "", message}.ToString();
        return nullptr;
    }
    return asset;
}

// Images: checked whole, or read for their size only when the run never draws.
std::unique_ptr<Asset> LoadTexture(AssetDatabase& db, const std::string& path, const std::string& absolute,
                                   std::string& error) {
    if (!db.ImagesReadForSizeOnly()) return LoadFromFile<Texture>(db, path, absolute, error);
    auto texture = std::make_unique<Texture>();
    std::string message;
    if (!texture->LoadSizeFromFile(absolute, message)) {
        error = LoadError{path, "", "", "", message}.ToString();
        return nullptr;
    }
    return texture;
}

// A JSON loader: reads the file and builds the asset from its document.
template <std::unique_ptr<Asset> (*FromJson)(AssetDatabase&, const std::string&, const Json&, std::string&)>
std::unique_ptr<Asset> LoadJson(AssetDatabase& db, const std::string& path, const std::string& absolute,
                                std::string& error) {
    Json doc;
    std::string message;
    if (!ReadJsonFile(absolute, doc, message)) {
        error = LoadError{path, "", "", "", message}.ToString();
        return nullptr;
    }
    // FromJson writes a complete error, path included, so it is not wrapped again here.
    return FromJson(db, path, doc, error);
}

// A model that cannot be read still yields an asset, so Load caches it and the error is logged
// once, not for each object that names the model. error stays set, but Load looks at it only when
// it gets no asset.
std::unique_ptr<Asset> LoadGltf(AssetDatabase& db, const std::string& path, const std::string& absolute,
                                std::string& error) {
    if (auto model = GltfReader::Read(db, path, absolute, error)) return model;
    // One refused model costs only the objects that show it (GltfModel.h): said once, here.
    Log::Error(fmt::format("{}; objects showing this model stay empty", error));
    return GltfModel::MakeRefused(db, path, error);
}

// Registered so that a scene path gets advice on how to load it, not the general message about an
// unknown file type.
std::unique_ptr<Asset> RefuseScene(AssetDatabase&, const std::string& path, const std::string&,
                                   std::string& error) {
    error = fmt::format("'{}' is a scene: load it with LoadSceneFile or the scene manager, not as an asset",
                        path);
    return nullptr;
}

}  // namespace

std::unique_ptr<Asset> FontFromJson(AssetDatabase& db, const std::string& path, const Json& doc,
                                    std::string& error) {
    std::string message;
    auto fail = [&](std::string field, std::string why) {
        error = LoadError{path, "", "", std::move(field), std::move(why)}.ToString();
        return nullptr;
    };
    if (!doc.is_object()) return fail("", "expected {\"file\": path, \"size\": pixels}");
    // Keys are checked before the font is loaded, so a misspelt one such as "Size" is refused
    // instead of silently leaving the default.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "file" && it.key() != "systemFile" && it.key() != "size")
            return fail(it.key(), "unknown key (a font has file or systemFile, and size)");
    std::string fontFile;
    // "file" takes precedence: when both keys are present, "systemFile" is accepted but not read.
    if (auto f = doc.find("file"); f != doc.end()) {
        std::string normalised;
        if (!f->is_string()) return fail("file", "expected a path relative to the assets folder");
        if (!AssetDatabase::NormalisePath(f->get<std::string>(), normalised, message))
            return fail("file", message);
        fontFile = db.AbsolutePath(normalised);
        if (std::string why; std::filesystem::exists(fontFile) && !RealPathInside(db.Root(), fontFile, fontFile, why))
            return fail("file", why);
    } else if (auto s = doc.find("systemFile"); s != doc.end()) {
        std::string normalised;
        if (!s->is_string()) return fail("systemFile", "expected a path under /usr/share/fonts/truetype");
        if (!AssetDatabase::NormalisePath(s->get<std::string>(), normalised, message))
            return fail("systemFile", message);
        // The path went through the same normalising as asset paths, so ".." and absolute paths
        // are refused here too, but it is joined to the system folder instead of the assets
        // folder.
        fontFile = (std::filesystem::path(SYSTEM_FONT_FOLDER) / normalised).string();
    } else {
        return fail("", "a font needs \"file\" or \"systemFile\"");
    }
    auto font = std::make_unique<Font>();
    if (!font->LoadFromFile(fontFile, message))
        return fail(doc.contains("file") ? "file" : "systemFile", message);
    if (auto sz = doc.find("size"); sz != doc.end()) {
        // Compared as 64-bit before narrowing to int: 3000000000 is above INT32_MAX (2147483647)
        // and is refused instead of wrapping, and 12.5 fails the integer test. Without a size the
        // font keeps its own.
        if (!sz->is_number_integer() || sz->get<int64_t>() <= 0 || sz->get<int64_t>() > INT32_MAX)
            return fail("size", "expected a whole number of pixels > 0");
        font->SetSize(sz->get<int>());
    }
    return font;
}

// Builds a material in three passes: refuse unknown keys, read the fixed properties, then read the
// named tables. Any failure returns null, and the half-filled material is freed with its
// unique_ptr.
std::unique_ptr<Asset> MaterialFromJson(AssetDatabase& db, const std::string& path, const Json& doc,
                                        std::string& error) {
    auto fail = [&](std::string field, std::string why) {
        error = LoadError{path, "", "", std::move(field), std::move(why)}.ToString();
        return nullptr;
    };
    if (!doc.is_object()) return fail("", "expected an object of material properties");
    FileRefCodec codec(&db);
    codec.SetIdsAllowed(false, "a material has no object ids");
    auto material = std::make_unique<Material>();
    ValueError ve;
    // Reads one optional property. An absent key returns true and leaves the default; false means
    // fail has already written error. value is untyped, so type must describe exactly the variable
    // it points to, and ve.field extends the key to show where inside the value the fault lies.
    auto read = [&](const char* key, const ValueType& type, void* value) {
        auto it = doc.find(key);
        if (it == doc.end()) return true;
        if (ReadValue(type, value, *it, codec, ve)) return true;
        fail(key + ve.field, ve.message);
        return false;
    };
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // A new material key has to be added both here and in the reads below: left out here it is
        // refused, left out there it is accepted without effect.
        static const char* known[] = {
            "shader",   "color",  "mainTexture", "mainTextureScale", "mainTextureOffset", "renderQueue",
            "keywords", "floats", "ints",        "colors",           "textures"};
        if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
            return fail(it.key(), "unknown key (see engine/assets/Material.h for the material keys)");
    }
    std::vector<std::string> keywords;
    if (!read("shader", ValueTypeOf<std::string>(), &material->shader) ||
        !read("color", ValueTypeOf<Color>(), &material->color) ||
        !read("mainTexture", ValueTypeOf<Ref<Texture>>(), &material->mainTexture) ||
        !read("mainTextureScale", ValueTypeOf<glm::vec2>(), &material->mainTextureScale) ||
        !read("mainTextureOffset", ValueTypeOf<glm::vec2>(), &material->mainTextureOffset) ||
        !read("renderQueue", ValueTypeOf<int>(), &material->renderQueue) ||
        !read("keywords", ValueTypeOf<std::vector<std::string>>(), &keywords))
        return nullptr;
    for (const std::string& k : keywords) material->EnableKeyword(k);
    // Named property tables: {"_Name": value}.
    auto table = [&](const char* key, auto&& apply) {
        // An absent table is fine, as with read. apply converts and stores one entry, or returns
        // false with ve filled; a bad "_Gloss" under "floats" is then reported with a field that
        // starts "floats._Gloss".
        auto it = doc.find(key);
        if (it == doc.end()) return true;
        if (!it->is_object()) {
            fail(key, fmt::format("expected an object {{\"_Name\": value}}, got {}", it->dump()));
            return false;
        }
        for (auto p = it->begin(); p != it->end(); ++p)
            if (!apply(p.key(), p.value())) {
                fail(std::string(key) + "." + p.key() + ve.field, ve.message);
                return false;
            }
        return true;
    };
    // The tables share codec and ve, and && stops at the first one that fails, before a later one
    // can overwrite its message.
    bool ok = table("floats",
                    [&](const std::string& name, const Json& v) {
                        float f = 0;
                        if (!ReadValue(ValueTypeOf<float>(), &f, v, codec, ve)) return false;
                        material->SetFloat(name, f);
                        return true;
                    }) &&
              table("ints",
                    [&](const std::string& name, const Json& v) {
                        int i = 0;
                        if (!ReadValue(ValueTypeOf<int>(), &i, v, codec, ve)) return false;
                        material->SetInt(name, i);
                        return true;
                    }) &&
              table("colors",
                    [&](const std::string& name, const Json& v) {
                        Color c;
                        if (!ReadValue(ValueTypeOf<Color>(), &c, v, codec, ve)) return false;
                        material->SetColor(name, c);
                        return true;
                    }) &&
              table("textures", [&](const std::string& name, const Json& v) {
                  Ref<Texture> t;
                  if (!ReadValue(ValueTypeOf<Ref<Texture>>(), &t, v, codec, ve)) return false;
                  material->SetTexture(name, t.Get());
                  return true;
              });
    if (!ok) return nullptr;
    return material;
}

// Serves both LoadJson and AssetDatabase::BuildDeferred. The objects are made in the database's
// template scene and the Template is given only a pointer to the root, so that scene has to
// outlive its use.
std::unique_ptr<Asset> TemplateFromJson(AssetDatabase& db, const std::string& path, const Json& doc,
                                        std::string& error) {
    SceneReader reader(db, path);
    LoadError loadError;
    bool rootActive = true;
    GameObject* root = reader.ReadTemplate(doc, db.TemplateScene(), rootActive, loadError);
    if (!root) {
        error = loadError.ToString();
        return nullptr;
    }
    auto tmpl = std::make_unique<Template>();
    tmpl->SetPrototype(root, rootActive);
    return tmpl;
}

// Creates the class named by "type" through the registry, then fills its fields. "fields" is
// optional; without it the asset keeps the defaults of its class.
std::unique_ptr<Asset> DataAssetFromJson(AssetDatabase& db, const std::string& path, const Json& doc,
                                         std::string& error) {
    auto fail = [&](std::string component, std::string field, std::string why) {
        error = LoadError{path, "", std::move(component), std::move(field), std::move(why)}.ToString();
        return nullptr;
    };
    // The order matters: contains and find need an object, and the result of find may be
    // dereferenced only when the key exists.
    if (!doc.is_object() || !doc.contains("type") || !doc.find("type")->is_string())
        return fail("", "", "a data asset needs {\"type\": \"TypeName\", \"fields\": {...}}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "type" && it.key() != "fields")
            return fail("", it.key(), "unknown key (a data asset has type, fields)");
    const std::string typeName = doc.find("type")->get<std::string>();
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    if (!type) return fail(typeName, "", fmt::format("unknown asset type '{}'", typeName));
    if (type->Category() != TypeCategory::Asset)
        return fail(typeName, "", fmt::format("'{}' is not a data asset type", typeName));
    std::unique_ptr<Object> made(type->NewObject());
    auto* asset = dynamic_cast<Asset*>(made.get());
    if (!asset) return fail(typeName, "", fmt::format("'{}' cannot be made from a file", typeName));
    // Ownership moves from the Object pointer to an Asset pointer. made is released only after the
    // cast succeeded, so a failed cast still frees the object, and nothing can throw before owned
    // takes it.
    made.release();
    std::unique_ptr<Asset> owned(asset);
    if (auto f = doc.find("fields"); f != doc.end()) {
        FileRefCodec codec(&db);
        codec.SetIdsAllowed(false,
                            "a data asset has no object ids: point at templates with {\"template\": path}");
        ValueError ve;
        // On failure owned frees the partly filled asset, so it never reaches the cache.
        if (!ReadFields(*type, type->InstanceOf(*owned), *f, codec, ve))
            return fail(typeName, ve.field, ve.message);
    }
    return owned;
}

// The order of these calls does not matter, as SetLoader sorts by length. A later SetLoader with
// one of these suffixes replaces the entry.
void RegisterBuiltInLoaders(AssetDatabase& db) {
    for (const char* s : {".png", ".jpg", ".jpeg"}) db.SetLoader(s, LoadTexture);
    for (const char* s : {".wav", ".ogg"}) db.SetLoader(s, LoadFromFile<AudioClip>);
    for (const char* s : {".ttf", ".otf"}) db.SetLoader(s, LoadFromFile<Font>);
    // The builder is a template argument, so LoadJson<FontFromJson> is itself a plain function
    // with the Loader signature.
    db.SetLoader(".font.json", LoadJson<FontFromJson>);
    db.SetLoader(".material.json", LoadJson<MaterialFromJson>);
    db.SetLoader(".template.json", LoadJson<TemplateFromJson>);
    db.SetLoader(".asset.json", LoadJson<DataAssetFromJson>);
    db.SetLoader(".scene.json", RefuseScene);
    for (const char* s : {".gltf", ".glb"}) db.SetLoader(s, LoadGltf);
}

}  // namespace engine
