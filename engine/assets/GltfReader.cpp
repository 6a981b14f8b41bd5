/*
 * Turns the bytes of a glTF file into a GltfModel with a ready prototype tree. ReadMemory() first
 * checks and, where a compression needs it, rewrites the JSON part, then lets tinygltf parse it
 * with file and image callbacks of its own, and has the compressed meshes decoded into the parsed
 * buffers. Builder then works on that parsed model in a fixed order: size check, materials, nodes
 * with their meshes, skins, animation clips. Later steps look up what earlier ones stored by glTF
 * index, so the order matters. Failures travel up as false or nullptr with a message, and a failed
 * build destroys its half-made tree.
 */
#include "engine/assets/GltfReader.h"

#include <fmt/format.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <functional>
#include <map>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/GltfDraco.h"
#include "engine/assets/GltfMeshopt.h"
#include "engine/assets/GltfModel.h"
#include "engine/assets/ModelAnimation.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/LoadError.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadProfile.h"
#include "engine/core/Log.h"
#include "engine/core/PathInside.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// OpenGL's enum values, which glTF stores as plain numbers in a sampler's wrapS and magFilter;
// TextureOf() compares against them.
constexpr int GL_CLAMP_TO_EDGE = 33071;
constexpr int GL_NEAREST = 9728;

// File reads of tinygltf (buffers, images) go through here: only files inside the assets folder.
struct FileAccess {
    // Handed to the callbacks below through their `user` pointer, so the object must outlive the
    // loader's use of them.
    fs::path root;  // the assets folder, normalised
};

// Inside by its real path: a link in the assets folder to a file elsewhere is not followed.
bool IsInside(const fs::path& root, const std::string& file) {
    // The resolved path and the reason for a refusal are not needed here; callers word their own
    // message.
    std::string real, ignored;
    return RealPathInside(root.string(), file, real, ignored);
}

// A file outside the root is reported as not existing. The error_code overload makes a failed
// lookup count as false instead of throwing.
bool FileExistsInside(const std::string& file, void* user) {
    const auto* access = static_cast<const FileAccess*>(user);
    std::error_code ec;
    return IsInside(access->root, file) && fs::is_regular_file(file, ec);
}

std::string ExpandNothing(const std::string& file, void*) {
    return file;  // no '~' or variables: a model names its files plainly
}

// Makes the same check as FileExistsInside(), since this callback is handed a path of its own and
// must not rely on the other having been asked first. `err` may be null, and text is appended so
// that earlier messages stay.
bool ReadInside(std::vector<unsigned char>* out, std::string* err, const std::string& file, void* user) {
    const auto* access = static_cast<const FileAccess*>(user);
    if (!IsInside(access->root, file)) {
        if (err) *err += fmt::format("'{}' lies outside the assets folder (or leads there through a link) and is not read\n", file);
        return false;
    }
    return tinygltf::ReadWholeFile(out, err, file, nullptr);
}

// Fills the write slot of tinygltf's callback set with a function that fails, so loading a model
// cannot create files.
bool WriteNothing(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "models are not written\n";
    return false;
}

// Images keep their encoded bytes; the engine's texture loading decodes them later.
struct ImageBytes {
    // Keyed by the image's index in the glTF file; an image without bytes has no entry, which
    // LoadImage() treats as "no data".
    std::map<int, std::vector<uint8_t>> byIndex;
};

// Stands in for tinygltf's own image decoding and copies the bytes, as the pointer is only lent
// for the call. It reports success even for an empty image, so a bad picture does not fail the
// parse; LoadImage() warns about it later.
bool KeepImageBytes(tinygltf::Image*, const int index, std::string*, std::string*, int, int,
                    const unsigned char* bytes, int size, void* user) {
    auto* images = static_cast<ImageBytes*>(user);
    if (bytes && size > 0) images->byIndex[index].assign(bytes, bytes + size);
    return true;
}

// The JSON part of a file: all of a .gltf, the first chunk of a .glb (then `chunkEnd` is where that
// chunk ends); false when a .glb has no readable JSON chunk (tinygltf then says what is wrong).
bool JsonPart(const uint8_t* data, size_t size, bool binary, std::string& text, size_t& chunkEnd) {
    // A .glb begins with a 12-byte header and an 8-byte chunk header, so the JSON starts at byte
    // 20. If the chunk length reads 1000, the text is bytes 20 to 1019 and chunkEnd is 1020.
    if (binary) {
        // Header (magic, version, length), then the JSON chunk: length, "JSON", bytes.
        if (size < 20 || std::memcmp(data + 16, "JSON", 4) != 0) return false;
        // Copied with memcpy because `data` carries no promise of alignment.
        uint32_t length = 0;
        std::memcpy(&length, data + 12, 4);
        // The subtraction cannot wrap, since sizes below 20 were turned away above.
        if (length > size - 20) return false;
        text.assign(reinterpret_cast<const char*>(data) + 20, length);
        chunkEnd = 20 + static_cast<size_t>(length);
    } else {
        text.assign(reinterpret_cast<const char*>(data), size);
    }
    return true;
}

// The file again with its JSON part replaced by `doc` (a .glb keeps its other chunks).
std::vector<uint8_t> WithDocument(const uint8_t* data, size_t size, bool binary, size_t chunkEnd,
                                  const nlohmann::ordered_json& doc) {
    // Serialises the changed document; for a .gltf this is the whole new file, so the chunk
    // handling further down concerns .glb files only.
    std::string text = doc.dump();
    if (!binary) return {text.begin(), text.end()};
    while (text.size() % 4) text += ' ';
    // Both lengths count the padding spaces added above, because the chunks of a .glb must end on
    // a multiple of four: 1021 bytes of JSON are stored as 1024.
    const auto jsonLength = static_cast<uint32_t>(text.size());
    // The header's total covers the 20 header bytes, the new JSON and whatever followed the old
    // JSON. A 5000-byte file with chunkEnd 1020 keeps 3980 bytes; with 1100 bytes of new JSON the
    // total is 5100.
    const auto total = static_cast<uint32_t>(20 + text.size() + (size - chunkEnd));
    std::vector<uint8_t> out(data, data + 8);  // magic, version
    // Makes room for the three fields written next: total length at byte 8, JSON length at 12 and
    // chunk type at 16.
    out.resize(20);
    std::memcpy(out.data() + 8, &total, 4);
    std::memcpy(out.data() + 12, &jsonLength, 4);
    std::memcpy(out.data() + 16, "JSON", 4);
    out.insert(out.end(), text.begin(), text.end());
    // The chunks after the JSON, such as the binary one, are copied byte for byte, so buffer
    // offsets into them stay valid.
    out.insert(out.end(), data + chunkEnd, data + size);
    return out;
}

// Extensions the reader reads (the compressions where this build decodes them).
bool ReadsExtension(const std::string& name) {
    // CheckExtensions() uses this list both to refuse and to warn, so an extension added here must
    // really be handled by Builder or a decoder; otherwise a model that needs it would load
    // wrongly without a word.
    return name == "KHR_mesh_quantization" || name == "KHR_texture_transform" ||
           name == "KHR_materials_emissive_strength" || (name == GltfMeshopt::EXTENSION && GltfMeshopt::Available()) ||
           (name == GltfDraco::EXTENSION && GltfDraco::Available());
}

// A required extension the reader does not read refuses the model, naming it; the optional ones
// it leaves out are listed in `ignored`. False with a message.
bool CheckExtensions(const nlohmann::ordered_json& doc, std::vector<std::string>& ignored, std::string& error) {
    // A missing key or one that is not an array gives an empty list, and entries that are not
    // strings are passed over.
    auto names = [&](const char* key) {
        std::vector<std::string> out;
        if (auto it = doc.find(key); it != doc.end() && it->is_array())
            for (const auto& n : *it)
                if (n.is_string()) out.push_back(n.get<std::string>());
        return out;
    };
    for (const std::string& name : names("extensionsRequired"))
        if (!ReadsExtension(name)) {
            // The two compressions get their own wording because the reader does know them; only
            // the library is absent from the build.
            error = name == GltfMeshopt::EXTENSION || name == GltfDraco::EXTENSION
                        ? fmt::format("it requires the extension '{}', which this build does not read", name)
                        : fmt::format("it requires the extension '{}', which the model reader does not read", name);
            return false;
        }
    // Listing each name once keeps the later warnings to one per extension, even if the file
    // repeats it.
    for (const std::string& name : names("extensionsUsed"))
        if (!ReadsExtension(name) && std::find(ignored.begin(), ignored.end(), name) == ignored.end())
            ignored.push_back(name);
    return true;
}

// tinygltf (2.7) reads an image kept in a buffer view without checking that the view lies inside
// its buffer, so a damaged file makes it read past the buffer's end (found by fuzzing). The views
// of images are checked here first against the byte lengths their buffers declare (tinygltf
// checks each buffer's data against its declared length; the views of meshes are checked as
// they are read, below). The JSON part is read with the engine's reader, which refuses nesting
// too deep for tinygltf's recursive walks. False with a message.
bool ViewsInsideBuffers(const nlohmann::ordered_json& doc, std::string& error) {
    // A document that is not an object has no views to check and is passed on for tinygltf to
    // reject.
    if (!doc.is_object()) return true;
    // Numbers are taken as doubles so that negative, fractional or huge values can be compared as
    // they stand, without wrapping in a cast to an integer.
    auto number = [](const nlohmann::ordered_json& o, const char* key, double fallback) {
        auto it = o.find(key);
        return it != o.end() && it->is_number() ? it->get<double>() : fallback;
    };
    // One entry per buffer, with 0 for a malformed one, so that positions in this list remain the
    // file's buffer indices.
    std::vector<double> bufferLengths;
    if (auto buffers = doc.find("buffers"); buffers != doc.end() && buffers->is_array())
        for (const auto& b : *buffers)
            bufferLengths.push_back(b.is_object() ? number(b, "byteLength", 0) : 0);
    auto views = doc.find("bufferViews");
    auto images = doc.find("images");
    if (views == doc.end() || !views->is_array() || images == doc.end() || !images->is_array()) return true;
    for (size_t k = 0; k < images->size(); ++k) {
        const auto& image = (*images)[k];
        if (!image.is_object() || !image.contains("bufferView")) continue;
        const double view = number(image, "bufferView", -1);
        // An index that names no view gives no byte range to test here. The check for a whole
        // number also makes the cast in the next line exact.
        if (view < 0 || view >= static_cast<double>(views->size()) || std::floor(view) != view) continue;
        const auto& v = (*views)[static_cast<size_t>(view)];
        if (!v.is_object()) continue;
        const double buffer = number(v, "buffer", -1), offset = number(v, "byteOffset", 0),
                     length = number(v, "byteLength", 0);
        if (buffer < 0 || buffer >= static_cast<double>(bufferLengths.size()) ||
            std::floor(buffer) != buffer) {
            error = fmt::format("images[{}]: buffer view {} names no buffer of the file", k, view);
            return false;
        }
        // Offset 100 with length 50 ends at byte 150 and is refused for a buffer of 120 bytes;
        // ending exactly at the buffer's length is allowed.
        if (offset < 0 || length < 0 || offset + length > bufferLengths[static_cast<size_t>(buffer)]) {
            error = fmt::format(
                "images[{}]: buffer view {} (bytes {} to {}) runs past the end of buffer {} ({} bytes)", k,
                view, offset, offset + length, buffer, bufferLengths[static_cast<size_t>(buffer)]);
            return false;
        }
    }
    return true;
}

// Linear light to sRGB by the standard two-part curve: a straight line near black, a power curve
// above it. 0.5 becomes about 0.735. Input is clamped to 0..1 first, so brighter values all end at
// 1.
float ToEngineColour(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055);
}

// "%20" and the like in a URI.
std::string DecodeUri(const std::string& uri) {
    std::string out;
    // Only a '%' followed by two hex digits is decoded, so "a%20b" becomes "a b" while "50%" and
    // "%zz" are kept as written. The check also keeps std::stoi from throwing.
    for (size_t i = 0; i < uri.size(); ++i) {
        if (uri[i] == '%' && i + 2 < uri.size() && std::isxdigit(static_cast<unsigned char>(uri[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(uri[i + 2]))) {
            out += static_cast<char>(std::stoi(uri.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step skips the '%'.
            i += 2;
        } else {
            out += uri[i];
        }
    }
    return out;
}

// Builds one prototype tree from one parsed model and is used once: the lookup tables at the end
// of the class fill up step by step during Build(). It keeps references to everything it is given,
// so those objects must outlive it. Meshes, materials and embedded textures go to `_model`, which
// owns them, and the tables hold plain pointers to them.
class Builder {
public:
    Builder(AssetDatabase& db, const std::string& path, const tinygltf::Model& gltf, const ImageBytes& images,
            GltfModel& model)
        : _db(db), _path(path), _gltf(gltf), _images(images), _model(model) {}

    // Builds the prototype under a new inactive root; nullptr with _error set on failure.
    GameObject* Build() {
        // Comes before the first object is made, so a model over the limits is refused without
        // having created anything in the template scene.
        if (!CheckSize(RootNodes())) return nullptr;
        if (!_gltf.cameras.empty()) Ignore("cameras");
        for (const tinygltf::Mesh& m : _gltf.meshes)
            for (const tinygltf::Primitive& p : m.primitives)
                if (!p.targets.empty()) Ignore("morph targets");
        Scene& scene = _db.TemplateScene();
        GameObject* root = scene.CreateObject(fs::path(_path).stem().string());
        root->SetActive(false);
        // The order is needed: AddMesh() looks materials up by index while nodes are built, a skin
        // may name a joint that comes later in the tree than the mesh it bends, and clips need the
        // paths BuildNode() records.
        if (!BuildMaterials() || !BuildNodes(*root) || !BuildSkins() || !BuildClips(*root)) {
            // Removes the objects made so far from the shared template scene. Meshes and materials
            // already handed to `_model` go when the caller drops the model.
            DestroyImmediate(root);
            return nullptr;
        }
        // Reported last because each build step may add to the list. A failed build returns before
        // this and gives only its error.
        for (const std::string& feature : _ignored) Warn(fmt::format("{} not read; left out", feature));
        return root;
    }
    const std::string& Error() const { return _error; }
    // Names a part of the file the model leaves out; each is warned about once, after building.
    void Ignore(const std::string& feature) {
        // The list is searched before adding, which is what limits each feature to one warning
        // however many meshes or materials have it. Order of first meeting is kept.
        if (std::find(_ignored.begin(), _ignored.end(), feature) == _ignored.end()) _ignored.push_back(feature);
    }

private:
    // Returns false in all cases, so a bool method can write `return Fail(...)`. Methods that
    // return a pointer call it and then return nullptr themselves.
    bool Fail(std::string where, std::string why) {
        _error = LoadError{_path, std::move(where), "", "", std::move(why)}.ToString();
        return false;
    }
    // The line goes both to the log and to the model, where Warnings() makes it available after
    // loading.
    void Warn(const std::string& text) {
        const std::string line = fmt::format("{}: {}", _path, text);
        Log::Warning(line);
        _model.AddWarning(line);
    }

    // ---- materials and textures

    bool BuildMaterials() {
        // Materials are made for the whole list, used or not, so that a position in `_materials`
        // equals the glTF material index that primitives refer to.
        for (size_t i = 0; i < _gltf.materials.size(); ++i) {
            const tinygltf::Material& m = _gltf.materials[i];
            auto material = std::make_unique<Material>("Standard");
            material->SetPath(fmt::format("{}#material{}", _path, i));
            const auto& pbr = m.pbrMetallicRoughness;
            const std::vector<double>& f = pbr.baseColorFactor;
            // Colour channels are converted, alpha is only clamped since it is a coverage and not
            // a light value. A factor of another length leaves the material's own colour.
            if (f.size() == 4)
                material->color = Color(ToEngineColour(f[0]), ToEngineColour(f[1]), ToEngineColour(f[2]),
                                        static_cast<float>(std::clamp(f[3], 0.0, 1.0)));
            material->SetFloat("_Metallic", static_cast<float>(std::clamp(pbr.metallicFactor, 0.0, 1.0)));
            // Glossiness runs opposite to roughness: roughness 0.3 is stored as 0.7.
            material->SetFloat("_Glossiness",
                               static_cast<float>(1.0 - std::clamp(pbr.roughnessFactor, 0.0, 1.0)));
            // Any other alpha mode, OPAQUE included, leaves the queue as the material came with
            // it.
            if (m.alphaMode == "BLEND") {
                material->renderQueue = Material::QUEUE_TRANSPARENT;
            } else if (m.alphaMode == "MASK") {
                material->renderQueue = Material::QUEUE_ALPHA_TEST;
                material->EnableKeyword("_ALPHATEST_ON");
                material->SetFloat("_Cutoff", static_cast<float>(m.alphaCutoff));
            }
            // Both faces drawn: planes, leaves and cards seen from behind.
            if (m.doubleSided) material->SetInt("_Cull", 0);
            if (pbr.baseColorTexture.index >= 0) {
                // May be nullptr for an unusable image; the material then has no texture and shows
                // its colour.
                material->mainTexture = TextureOf(pbr.baseColorTexture.index, m.name);
                TextureTransform(pbr.baseColorTexture, *material);
            }
            if (pbr.metallicRoughnessTexture.index >= 0) Ignore("metallic-roughness textures");
            if (m.normalTexture.index >= 0) Ignore("normal textures");
            if (m.occlusionTexture.index >= 0) Ignore("occlusion textures");
            const std::vector<double>& e = m.emissiveFactor;
            // In glTF the emissive texture is multiplied by this factor, so a black factor means
            // no glow and the texture need not be looked at.
            const bool emissiveColour = e.size() == 3 && (e[0] > 0.0 || e[1] > 0.0 || e[2] > 0.0);
            if (emissiveColour) {
                // Strength scales the linear factor before conversion. A missing or non-finite
                // value counts as 1 and a negative one as 0. A factor of 0.5 with strength 4 gives
                // 2, which ToEngineColour() clamps to 1.
                double strength = 1.0;
                if (auto it = m.extensions.find("KHR_materials_emissive_strength"); it != m.extensions.end()) {
                    const tinygltf::Value& v = it->second.Get("emissiveStrength");
                    if (v.IsNumber() && std::isfinite(v.GetNumberAsDouble()))
                        strength = std::max(0.0, v.GetNumberAsDouble());
                }
                material->EnableKeyword("_EMISSION");
                material->SetColor("_EmissionColor",
                                   Color(ToEngineColour(e[0] * strength), ToEngineColour(e[1] * strength),
                                         ToEngineColour(e[2] * strength), 1.0f));
                if (m.emissiveTexture.index >= 0)
                    material->SetTexture("_EmissionMap", TextureOf(m.emissiveTexture.index, m.name));
            }
            // Pushed in step with the loop; skipping an entry here would shift the index of each
            // later material.
            _materials.push_back(_model.AddMaterial(std::move(material)));
        }
        return true;
    }

    // KHR_texture_transform of the base-colour texture as the material's uv scale and offset (in
    // the engine's v, which runs the other way); rotation and a second uv set are left out.
    void TextureTransform(const tinygltf::TextureInfo& info, Material& material) {
        // The extension may name its own uv set, which replaces the one given by the texture
        // reference; the check at the end looks at whichever applies.
        int texCoord = info.texCoord;
        if (auto it = info.extensions.find("KHR_texture_transform"); it != info.extensions.end()) {
            const tinygltf::Value& t = it->second;
            // Takes a pair only when it is an array of exactly two finite numbers. Otherwise the
            // fallback is used, so damaged values leave the uvs as they were instead of spoiling
            // them.
            auto pair = [&](const char* key, glm::dvec2 fallback) {
                const tinygltf::Value& v = t.Get(key);
                if (!v.IsArray() || v.ArrayLen() != 2 || !v.Get(0).IsNumber() || !v.Get(1).IsNumber()) return fallback;
                const glm::dvec2 out(v.Get(0).GetNumberAsDouble(), v.Get(1).GetNumberAsDouble());
                return std::isfinite(out.x) && std::isfinite(out.y) ? out : fallback;
            };
            const glm::dvec2 offset = pair("offset", {0, 0}), scale = pair("scale", {1, 1});
            material.mainTextureScale = glm::vec2(scale);
            // glTF computes v' = offset + scale * v. With the engine's V = 1 - v this becomes V' =
            // scale * V + (1 - offset - scale), which is the y offset here. For offset 0.1 and
            // scale 0.5 it is 0.4. MakeMesh() flips v the same way, and the two must change
            // together.
            material.mainTextureOffset = glm::vec2(offset.x, 1.0 - offset.y - scale.y);
            if (const tinygltf::Value& r = t.Get("rotation"); r.IsNumber() && r.GetNumberAsDouble() != 0.0)
                Ignore("texture rotation (KHR_texture_transform)");
            if (const tinygltf::Value& c = t.Get("texCoord"); c.IsInt()) texCoord = c.GetNumberAsInt();
        }
        // Only TEXCOORD_0 is read from the mesh, so a texture meant for another set is still drawn
        // with the first one and the warning tells of it.
        if (texCoord != 0) Ignore("a second set of texture coordinates");
    }

    // Callers pass an index of zero or more, so only the upper end is checked here. The material's
    // name is used for the warning alone.
    Texture* TextureOf(int textureIndex, const std::string& materialName) {
        if (textureIndex >= static_cast<int>(_gltf.textures.size())) {
            Warn(fmt::format(
                "material '{}' names texture {}, which the file does not have; drawn in its colour",
                materialName, textureIndex));
            return nullptr;
        }
        const tinygltf::Texture& t = _gltf.textures[textureIndex];
        Texture* texture = ImageOf(t.source);
        if (texture && t.sampler >= 0 && t.sampler < static_cast<int>(_gltf.samplers.size())) {
            const tinygltf::Sampler& s = _gltf.samplers[t.sampler];
            // wrapS decides for the texture as a whole. Values other than clamp, mirrored repeat
            // among them, become Repeat.
            texture->wrap = s.wrapS == GL_CLAMP_TO_EDGE ? TextureWrap::Clamp : TextureWrap::Repeat;
            // Only the magnifying filter is looked at, and only "nearest" changes something; other
            // values keep the texture's own filter.
            if (s.magFilter == GL_NEAREST) texture->filter = TextureFilter::Point;
        } else if (texture) {
            texture->wrap = TextureWrap::Repeat;  // glTF's default sampler repeats
        }
        return texture;
    }

    // Loads an image on first use and remembers the result. A nullptr is remembered as well, so a
    // broken image shared by ten materials is tried and warned about once.
    Texture* ImageOf(int imageIndex) {
        if (auto it = _textures.find(imageIndex); it != _textures.end()) return it->second;
        Texture* texture = LoadImage(imageIndex);
        _textures[imageIndex] = texture;
        return texture;
    }

    // Takes one of two ways: an image with a file URI is loaded through the asset database, while
    // a data URI or buffer view uses the encoded bytes KeepImageBytes() put aside. Each failure
    // warns and returns nullptr, so the model is still built.
    Texture* LoadImage(int imageIndex) {
        if (imageIndex < 0 || imageIndex >= static_cast<int>(_gltf.images.size())) {
            Warn(fmt::format("a texture names image {}, which the file does not have", imageIndex));
            return nullptr;
        }
        const tinygltf::Image& image = _gltf.images[imageIndex];
        // rfind with position 0 is a test for the prefix "data:".
        const bool external = !image.uri.empty() && image.uri.rfind("data:", 0) != 0;
        if (external) {
            std::string assetPath;
            // Decoding comes before resolving so that escaped dots are seen as such:
            // "%2E%2E/a.png" is treated as "../a.png".
            if (!ResolveUri(DecodeUri(image.uri), assetPath)) {
                Warn(fmt::format("image {} ('{}') lies outside the assets folder; not used", imageIndex,
                                 image.uri));
                return nullptr;
            }
            std::string why;
            Texture* texture = _db.Load<Texture>(assetPath, &why);
            if (!texture) Warn(fmt::format("image {} is not used: {}", imageIndex, why));
            return texture;
        }
        auto bytes = _images.byIndex.find(imageIndex);
        if (bytes == _images.byIndex.end() || bytes->second.empty()) {
            Warn(fmt::format("image {} has no data; not used", imageIndex));
            return nullptr;
        }
        auto texture = std::make_unique<Texture>();
        std::string why;
        if (!texture->LoadFromMemory(bytes->second.data(), bytes->second.size(), why)) {
            Warn(fmt::format("image {} is not used: {}", imageIndex, why));
            return nullptr;
        }
        // The name in the path marks it as part of the model, as in "models/sofa.gltf#image2".
        texture->SetPath(fmt::format("{}#image{}", _path, imageIndex));
        return _model.AddTexture(std::move(texture));
    }

    // A URI relative to the model's folder as an asset path; false when it leaves the folder.
    bool ResolveUri(const std::string& uri, std::string& assetPath) const {
        // Absolute paths are refused, and so is anything with a colon, which covers URLs and drive
        // letters. What remains is relative to the model's folder.
        if (uri.empty() || uri[0] == '/' || uri.find(':') != std::string::npos) return false;
        std::vector<std::string> parts;
        const std::string folder = fs::path(_path).parent_path().generic_string();
        // Folder and URI are split into one common list of parts, so ".." may climb out of the
        // model's folder but not above the asset root. From "models/chairs", "../wood.png" gives
        // "models/wood.png", while "../../../wood.png" finds the list empty and fails.
        for (const std::string& piece : {folder, uri}) {
            size_t start = 0;
            // The loop also runs once with `start` at the end of the text, for an empty folder or
            // a trailing slash. That yields an empty part, which is skipped, and then `start`
            // moves past the end.
            while (start <= piece.size()) {
                size_t slash = piece.find('/', start);
                if (slash == std::string::npos) slash = piece.size();
                const std::string part = piece.substr(start, slash - start);
                if (part == "..") {
                    if (parts.empty()) return false;
                    parts.pop_back();
                } else if (!part.empty() && part != ".") {
                    parts.push_back(part);
                }
                start = slash + 1;
            }
        }
        // A URI such as ".." can use up the parts exactly; the result would be a folder and not a
        // file.
        if (parts.empty()) return false;
        assetPath.clear();
        for (const std::string& p : parts) assetPath += (assetPath.empty() ? "" : "/") + p;
        return true;
    }

    // ---- nodes

    // The nodes of the default scene (or the first), else every node that is no node's child.
    std::vector<int> RootNodes() const {
        // Used by both CheckSize() and BuildNodes(), so the tree that is measured is the tree that
        // is built.
        std::vector<int> roots;
        if (!_gltf.scenes.empty()) {
            const int s =
                _gltf.defaultScene >= 0 && _gltf.defaultScene < static_cast<int>(_gltf.scenes.size())
                    ? _gltf.defaultScene
                    : 0;
            roots = _gltf.scenes[s].nodes;
        } else {
            // Out-of-range children are skipped here only to stay inside the list; CheckSize()
            // reports them when it reaches their parent.
            std::vector<bool> isChild(_gltf.nodes.size(), false);
            for (const tinygltf::Node& n : _gltf.nodes)
                for (int c : n.children)
                    if (c >= 0 && c < static_cast<int>(isChild.size())) isChild[c] = true;
            for (size_t i = 0; i < _gltf.nodes.size(); ++i)
                if (!isChild[i]) roots.push_back(static_cast<int>(i));
        }
        return roots;
    }

    bool BuildNodes(GameObject& root) {
        const std::vector<int> roots = RootNodes();
        std::vector<int> chain;
        // Sized for all nodes up front, so later steps can index by glTF node. An entry that stays
        // nullptr means the scene does not reach that node.
        _nodeObjects.assign(_gltf.nodes.size(), nullptr);
        _nodePaths.assign(_gltf.nodes.size(), {});
        for (int n : roots)
            if (!BuildNode(n, root, chain, {})) return false;
        return true;
    }

    // ---- the model's size, known before anything is built

    // The objects the node tree expands to (a node listed by several parents is made once under
    // each, so a small file can describe a huge tree) and the vertices and indices of the meshes
    // it uses (each mesh is built once, however many nodes show it), checked against the limits.
    // Missing nodes, cycles and nesting too deep are refused here too. False with _error set.
    bool CheckSize(const std::vector<int>& roots) {
        // One more than the limit is enough to know it was passed. Sums are cut off at this value
        // because shared nodes multiply: in a chain where each node lists the next one twice, the
        // counts run 1, 3, 7, 15 and would soon overflow.
        constexpr uint64_t CAP = static_cast<uint64_t>(GltfReader::MAX_OBJECTS) + 1;
        std::vector<uint64_t> objects(_gltf.nodes.size(), 0);
        std::vector<uint8_t> state(_gltf.nodes.size(), 0);  // 0 unseen, 1 on the current chain, 2 counted
        std::vector<bool> meshUsed(_gltf.meshes.size(), false);
        // Objects below and including node `index` at nesting `depth`; 0 after a failure.
        std::function<uint64_t(int, int, const std::string&)> count = [&](int index, int depth,
                                                                          const std::string& parent) -> uint64_t {
            if (index < 0 || index >= static_cast<int>(_gltf.nodes.size())) {
                Fail(parent, fmt::format("node {} does not exist", index));
                return 0;
            }
            // State 1 means the walk is still inside this node's subtree, so meeting it again is a
            // loop. This has to be tested before recursing, or the walk would not end.
            if (state[index] == 1) {
                Fail(parent, fmt::format("node {} is its own ancestor (a cycle)", index));
                return 0;
            }
            if (depth >= GltfReader::MAX_NODE_DEPTH) {
                Fail(parent, fmt::format("nodes nest deeper than {}", GltfReader::MAX_NODE_DEPTH));
                return 0;
            }
            // A node reached again by another parent reuses its total, so each node's children are
            // walked once and the check stays quick however large the expanded tree would be.
            if (state[index] == 2) return objects[index];
            const tinygltf::Node& node = _gltf.nodes[index];
            uint64_t total = 1;
            if (node.mesh >= 0 && node.mesh < static_cast<int>(_gltf.meshes.size())) {
                meshUsed[node.mesh] = true;
                // Mirrors AddMesh(): a mesh with one triangle primitive is drawn by the node's own
                // object, one with three gets three child objects and so counts 4 in all with the
                // node.
                const uint64_t parts = TrianglePrimitives(_gltf.meshes[node.mesh]);
                if (parts > 1) total += parts;
            }
            // Set to 1 before the children and to 2 only after them, with the total stored in
            // between the walks; the cycle test depends on this order.
            state[index] = 1;
            const std::string name = node.name.empty() ? fmt::format("Node{}", index) : node.name;
            for (int child : node.children) {
                const uint64_t below = count(child, depth + 1, name);
                // A valid node counts at least itself, so 0 is free to mean failure. Fail() was
                // already called further down and its message must not be replaced.
                if (below == 0) return 0;
                total = std::min(CAP, total + below);
            }
            state[index] = 2;
            objects[index] = total;
            return total;
        };
        uint64_t total = 1;  // the root named after the file
        for (int n : roots) {
            const uint64_t below = count(n, 0, fs::path(_path).stem().string());
            if (below == 0) return false;
            total = std::min(CAP, total + below);
        }
        if (total > static_cast<uint64_t>(GltfReader::MAX_OBJECTS))
            return Fail("", fmt::format("its nodes make more than {} objects, the most a model may have "
                                        "(a node listed by several parents is made under each)",
                                        GltfReader::MAX_OBJECTS));
        // The sums use only the counts the accessors declare, before any mesh data is converted.
        // An accessor index that does not exist adds nothing here and is refused when the mesh is
        // read.
        uint64_t vertices = 0, indices = 0;
        for (size_t m = 0; m < _gltf.meshes.size(); ++m) {
            if (!meshUsed[m]) continue;
            for (const tinygltf::Primitive& prim : _gltf.meshes[m].primitives) {
                if (prim.mode != TINYGLTF_MODE_TRIANGLES) continue;
                uint64_t n = 0;
                if (auto p = prim.attributes.find("POSITION");
                    p != prim.attributes.end() && p->second >= 0 &&
                    p->second < static_cast<int>(_gltf.accessors.size()))
                    n = _gltf.accessors[p->second].count;
                vertices += n;
                // Without indices the vertices are taken in order, so they count as indices too:
                // 24 unindexed vertices add 24 to both sums, just as MakeMesh() will generate 24
                // indices.
                indices += prim.indices >= 0 && prim.indices < static_cast<int>(_gltf.accessors.size())
                               ? _gltf.accessors[prim.indices].count
                               : n;
            }
        }
        if (vertices > GltfReader::MAX_MODEL_VERTICES)
            return Fail("", fmt::format("its meshes have {} vertices, more than the {} a model may have", vertices,
                                        GltfReader::MAX_MODEL_VERTICES));
        if (indices > GltfReader::MAX_MODEL_INDICES)
            return Fail("", fmt::format("its meshes have {} indices, more than the {} a model may have", indices,
                                        GltfReader::MAX_MODEL_INDICES));
        return true;
    }

    // Counts the primitives AddMesh() will keep. Both must use the same test, or the object count
    // would not match the tree.
    static uint64_t TrianglePrimitives(const tinygltf::Mesh& mesh) {
        uint64_t n = 0;
        for (const tinygltf::Primitive& p : mesh.primitives)
            if (p.mode == TINYGLTF_MODE_TRIANGLES) ++n;
        return n;
    }

    // Creates the node's object, places it, gives it its mesh and then builds the children.
    // `chain` holds the glTF indices of the ancestors, and `parentPath` the child positions that
    // lead to the parent's object.
    bool BuildNode(int index, GameObject& parent, std::vector<int>& chain, const std::vector<int>& parentPath) {
        if (index < 0 || index >= static_cast<int>(_gltf.nodes.size()))
            return Fail(parent.Name(), fmt::format("node {} does not exist", index));
        if (std::find(chain.begin(), chain.end(), index) != chain.end())
            return Fail(parent.Name(), fmt::format("node {} is its own ancestor (a cycle)", index));
        // The chain's length is this node's depth at this very place. CheckSize() walks a shared
        // node's children only once, so a subtree that also hangs lower down is measured here.
        if (static_cast<int>(chain.size()) >= GltfReader::MAX_NODE_DEPTH)
            return Fail(parent.Name(), fmt::format("nodes nest deeper than {}", GltfReader::MAX_NODE_DEPTH));
        if (++_objects > GltfReader::MAX_OBJECTS)  // counted before building (CheckSize); kept as a guard
            return Fail(parent.Name(), fmt::format("more than {} objects", GltfReader::MAX_OBJECTS));

        const tinygltf::Node& node = _gltf.nodes[index];
        const std::string name = node.name.empty() ? fmt::format("Node{}", index) : node.name;
        GameObject* go = _db.TemplateScene().CreateObject(name, &parent);
        // Where the node's object lies below the root (child indices): how animations and skins
        // find it. A node listed by several parents is found at its first place.
        std::vector<int> path = parentPath;
        // The new object is its parent's last child, so its position is the count less one. The
        // file's own child order would not do: a node with three primitives already has three
        // child objects when its first child node is made, which therefore sits at position 3. A
        // path {0, 3} leads from the root to child 0 and then to its child 3.
        path.push_back(parent.transform()->ChildCount() - 1);
        if (!_nodeObjects[index]) {
            _nodeObjects[index] = go;
            _nodePaths[index] = path;
        }
        if (!Place(node, *go->transform()))
            return Fail(name, "its matrix cannot be taken apart into a placement");
        // A skin index outside the list is treated as no skin, and the mesh is drawn unbent.
        const int skin = node.skin >= 0 && node.skin < static_cast<int>(_gltf.skins.size()) ? node.skin : -1;
        // Runs before the children are built, which puts primitive objects ahead of child nodes. A
        // negative index means the node has no mesh.
        if (node.mesh >= 0 && !AddMesh(node.mesh, skin, *go)) return false;
        // On the chain only while the children are built. After a failure it is not taken off
        // again, as the whole build is given up.
        chain.push_back(index);
        for (int child : node.children)
            if (!BuildNode(child, *go, chain, path)) return false;
        chain.pop_back();
        return true;
    }

    // Sets the local placement from the matrix when there is one, otherwise from translation,
    // rotation and scale, with defaults for parts not given. Returns false when the matrix cannot
    // be split up or a value is not finite.
    static bool Place(const tinygltf::Node& node, Transform& t) {
        glm::vec3 position(0.0f), scale(1.0f);
        glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
        if (node.matrix.size() == 16) {
            glm::dmat4 m = glm::make_mat4(node.matrix.data());
            const glm::dmat4 mirror = glm::scale(glm::dmat4(1.0), glm::dvec3(-1.0, 1.0, 1.0));
            // Mirroring on both sides changes the matrix to the engine's axes: the first factor
            // mirrors the result, the last undoes the mirroring of the input. A translation of (2,
            // 0, 0) becomes (-2, 0, 0), while a plain scale is unchanged.
            m = mirror * m * mirror;
            glm::dvec3 s, tr, skew;
            glm::dvec4 perspective;
            glm::dquat q;
            // Fails for a matrix that cannot be inverted, for instance one that squashes an axis
            // to zero. Skew and perspective are taken out but not used, as a Transform has no
            // place for them.
            if (!glm::decompose(m, s, q, tr, skew, perspective)) return false;
            position = glm::vec3(tr);
            rotation = glm::quat(q);
            scale = glm::vec3(s);
        } else {
            if (node.translation.size() == 3)
                position = glm::vec3(static_cast<float>(-node.translation[0]),
                                     static_cast<float>(node.translation[1]),
                                     static_cast<float>(node.translation[2]));
            // Mirroring x keeps turns about x and reverses those about y and z, so y and z change
            // sign. glm's constructor takes w first, while glTF stores it last.
            if (node.rotation.size() == 4)  // (x, y, z, w), mirrored in x
                rotation = glm::normalize(
                    glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                              static_cast<float>(-node.rotation[1]), static_cast<float>(-node.rotation[2])));
            if (node.scale.size() == 3)
                scale = glm::vec3(static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                                  static_cast<float>(node.scale[2]));
        }
        // Adding the values tests them together: a NaN or infinity in one of them makes the sum
        // non-finite.
        if (!std::isfinite(position.x + position.y + position.z + scale.x + scale.y + scale.z) ||
            !std::isfinite(rotation.x + rotation.y + rotation.z + rotation.w))
            return false;
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        t.SetLocalScale(scale);
        return true;
    }

    // ---- meshes

    bool AddMesh(int meshIndex, int skin, GameObject& go) {
        // Gives the object what it needs to draw the mesh, building the mesh's parts on first use.
        // `skin` is -1 or a valid index, as BuildNode() has checked it.
        if (meshIndex >= static_cast<int>(_gltf.meshes.size()))
            return Fail(go.Name(), fmt::format("mesh {} does not exist", meshIndex));
        const tinygltf::Mesh& mesh = _gltf.meshes[meshIndex];
        if (skin >= 0 && _gltf.skins[skin].joints.size() > static_cast<size_t>(SkinnedMesh::MAX_BONES)) {
            // The skin is dropped rather than the mesh. With -1 the mesh is read without joints
            // and shared with nodes that show it unskinned.
            Ignore(fmt::format("skins of more than {} joints (drawn unbent)", SkinnedMesh::MAX_BONES));
            skin = -1;
        }
        std::vector<glm::mat4> bindposes;
        if (skin >= 0 && !Bindposes(skin, bindposes)) return false;
        // Each mesh is built once per skin it is drawn with (the bindposes belong to the mesh).
        auto [built, isNew] = _meshParts.try_emplace({meshIndex, skin});
        // Filled by the loop below on the first visit; on later ones `isNew` is false and the
        // stored parts are used as they are.
        std::vector<std::pair<Mesh*, int>>& parts = built->second;  // mesh, material index
        // A mesh shown by several nodes is built once; each node draws the same one.
        for (size_t p = 0; isNew && p < mesh.primitives.size(); ++p) {
            const tinygltf::Primitive& prim = mesh.primitives[p];
            if (prim.mode != TINYGLTF_MODE_TRIANGLES) {
                Warn(fmt::format("mesh '{}' primitive {} is not made of triangles (mode {}); left out",
                                 mesh.name, p, prim.mode));
                continue;
            }
            std::unique_ptr<Mesh> made =
                MakeMesh(prim, fmt::format("{} primitive {}", go.Name(), p), skin >= 0 ? &bindposes : nullptr);
            // Fail() has already named the part, so nothing is added here.
            if (!made) return false;
            made->SetPath(fmt::format("{}#mesh{}.{}", _path, meshIndex, p));
            // The material is kept as the file's index, which may be -1 for none, and is looked up
            // when a renderer is set up.
            parts.emplace_back(_model.AddMesh(std::move(made)), prim.material);
        }
        // Numbering follows the parts that were kept. A mesh of triangles, lines and triangles
        // gives Primitive0 and Primitive1, and one of triangles and lines has a single part, drawn
        // by the node's own object.
        for (size_t i = 0; i < parts.size(); ++i) {
            GameObject* target = parts.size() == 1
                                     ? &go
                                     : _db.TemplateScene().CreateObject(fmt::format("Primitive{}", i), &go);
            target->AddComponent<MeshFilter>()->SetSharedMesh(parts[i].first);
            auto* renderer = target->AddComponent<MeshRenderer>();
            const int m = parts[i].second;
            // Without a valid material index the renderer keeps the materials it was created with.
            if (m >= 0 && m < static_cast<int>(_materials.size()))
                renderer->sharedMaterials = {_materials[m]};
            // Only noted for now, because the joints may be nodes that do not exist yet;
            // BuildSkins() finishes the work. A primitive without joint data is drawn as a plain
            // mesh even on a skinned node.
            if (skin >= 0 && parts[i].first->IsSkinned()) _skinned.emplace_back(target, skin);
        }
        return true;
    }

    // ---- skins and animations

    // The skin's inverse bind matrices in the engine's space (identities when it gives none).
    bool Bindposes(int skin, std::vector<glm::mat4>& out) {
        const tinygltf::Skin& s = _gltf.skins[skin];
        // One matrix per joint in the skin's joint order, which is also the order of the bones and
        // of the numbers in JOINTS_0.
        out.assign(s.joints.size(), glm::mat4(1.0f));
        if (s.inverseBindMatrices < 0) return true;
        std::vector<float> m;
        const std::string what = fmt::format("skins[{}] inverseBindMatrices", skin);
        if (!ReadFloats(s.inverseBindMatrices, 16, what, m)) return false;
        // Extra matrices are tolerated, but too few would make the loop below read past the end of
        // `m`.
        if (m.size() / 16 < s.joints.size()) return Fail(what, "fewer matrices than joints");
        const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
        // The same two-sided mirroring as in Place(), so the matrices fit the mirrored vertices
        // and the mirrored joint placements.
        for (size_t j = 0; j < s.joints.size(); ++j) out[j] = mirror * glm::make_mat4(&m[j * 16]) * mirror;
        return true;
    }

    // A SkinnedMesh on every object drawing a skinned mesh, its bones the skin's joints.
    bool BuildSkins() {
        for (const auto& [object, skin] : _skinned) {
            auto* skinned = object->AddComponent<SkinnedMesh>();
            // Bones are added in the skin's own order because vertices refer to them by position
            // in this list. For that reason a joint that cannot be found fails the model instead
            // of being skipped.
            for (int joint : _gltf.skins[skin].joints) {
                // For a node listed by several parents this is the object at its first place in
                // the tree.
                GameObject* bone =
                    joint >= 0 && joint < static_cast<int>(_nodeObjects.size()) ? _nodeObjects[joint] : nullptr;
                if (!bone)
                    return Fail(object->Name(),
                                fmt::format("skin {} names joint {}, which is not in the scene", skin, joint));
                skinned->bones.emplace_back(bone->transform());
            }
        }
        return true;
    }

    // The file's animations as clips of the model, and a ModelAnimation on the root to play them.
    bool BuildClips(GameObject& root) {
        // Each animation becomes one clip, added even when none of its channels could be used, so
        // clip numbers match the file's animation numbers.
        for (size_t a = 0; a < _gltf.animations.size(); ++a) {
            const tinygltf::Animation& anim = _gltf.animations[a];
            AnimationClip clip;
            clip.name = anim.name.empty() ? fmt::format("Animation{}", a) : anim.name;
            for (size_t c = 0; c < anim.channels.size(); ++c) {
                const tinygltf::AnimationChannel& ch = anim.channels[c];
                const std::string what = fmt::format("animation '{}' channel {}", clip.name, c);
                if (ch.target_path == "weights") {
                    Ignore("morph target weights");
                    continue;
                }
                if (ch.target_node < 0 || ch.target_node >= static_cast<int>(_nodeObjects.size()) ||
                    !_nodeObjects[ch.target_node])
                    continue;  // a node outside the scene: nothing of it is shown
                if (ch.sampler < 0 || ch.sampler >= static_cast<int>(anim.samplers.size()))
                    return Fail(what, fmt::format("sampler {} does not exist", ch.sampler));
                const tinygltf::AnimationSampler& sampler = anim.samplers[ch.sampler];
                AnimationChannel out;
                // Child positions from the root down, as recorded by BuildNode(), and not a
                // pointer to the object.
                out.target = _nodePaths[ch.target_node];
                int components = 3;
                if (ch.target_path == "translation") {
                    out.property = AnimatedProperty::Translation;
                } else if (ch.target_path == "rotation") {
                    out.property = AnimatedProperty::Rotation;
                    components = 4;
                } else if (ch.target_path == "scale") {
                    out.property = AnimatedProperty::Scale;
                } else {
                    return Fail(what, fmt::format("the target path '{}' is not a node property", ch.target_path));
                }
                // Linear is glTF's default and also serves for an interpolation name that is not
                // known.
                out.interpolation = sampler.interpolation == "STEP"          ? KeyInterpolation::Step
                                    : sampler.interpolation == "CUBICSPLINE" ? KeyInterpolation::CubicSpline
                                                                             : KeyInterpolation::Linear;
                std::vector<float> values;
                // Key times must be single numbers; the output must have as many components as the
                // property, which ReadFloats() enforces.
                if (!ReadFloats(sampler.input, 1, what + " input", out.times) ||
                    !ReadFloats(sampler.output, components, what + " output", values))
                    return false;
                // A cubic spline stores three values per key: incoming tangent, value, outgoing
                // tangent. Five rotation keys therefore need 5 * 3 * 4 = 60 floats and give 15
                // entries in out.values.
                const size_t perKey = out.interpolation == KeyInterpolation::CubicSpline ? 3 : 1;
                // Matching sizes also guarantee at least one key, which the use of times.back()
                // below relies on.
                if (out.times.empty() || values.size() != out.times.size() * perKey * components)
                    return Fail(what, fmt::format("{} keys and {} values do not match", out.times.size(),
                                                  values.size() / components));
                // Equal neighbouring times are accepted; only a step back in time is refused.
                for (size_t k = 1; k < out.times.size(); ++k)
                    if (!(out.times[k] >= out.times[k - 1])) return Fail(what, "the key times do not increase");
                out.values.resize(values.size() / components);
                for (size_t v = 0; v < out.values.size(); ++v) {
                    // Spline tangents pass through the same sign changes as the values. That is
                    // right because mirroring is linear, so the derivative changes sign with the
                    // value.
                    const float* f = &values[v * components];
                    // Into the engine's space, as node placements are (x mirrored).
                    out.values[v] = out.property == AnimatedProperty::Translation ? glm::vec4(-f[0], f[1], f[2], 0)
                                    : out.property == AnimatedProperty::Scale     ? glm::vec4(f[0], f[1], f[2], 0)
                                                                                  : glm::vec4(f[0], -f[1], -f[2], f[3]);
                }
                // The last key has the channel's latest time, as the order was checked above; the
                // clip lasts as long as its longest channel.
                clip.duration = std::max(clip.duration, out.times.back());
                clip.channels.push_back(std::move(out));
            }
            _model.AddClip(std::move(clip));
        }
        // The component is given the address of the model. That address stays valid when
        // ReadMemory() hands the model on, since only the unique_ptr moves and not the object.
        if (!_model.Clips().empty()) root.AddComponent<ModelAnimation>()->SetModel(&_model);
        return true;
    }

    // The accessor's elements as floats, `components` per element; false with _error set.
    bool ReadFloats(int accessorIndex, int components, const std::string& what, std::vector<float>& out) {
        // Locate() checks the whole byte range first, so the loops below can read without further
        // bounds checks. Four VEC3 elements give 12 floats, packed without gaps whatever the
        // stride was.
        const tinygltf::Accessor* a = nullptr;
        const uint8_t* data = nullptr;
        size_t stride = 0;
        if (!Locate(accessorIndex, what, a, data, stride)) return false;
        // Callers index the result by a fixed number of components, so another element type has to
        // be refused here.
        if (tinygltf::GetNumComponentsInType(a->type) != components)
            return Fail(what, fmt::format("expected {} components per element, found {}", components,
                                          tinygltf::GetNumComponentsInType(a->type)));
        out.resize(a->count * components);
        for (size_t i = 0; i < a->count; ++i) {
            // Steps by stride, as an element may be followed by other attributes in an interleaved
            // buffer.
            const uint8_t* e = data + i * stride;
            for (int c = 0; c < components; ++c) {
                float v = 0.0f;
                switch (a->componentType) {
                    case TINYGLTF_COMPONENT_TYPE_FLOAT:
                        // memcpy is used for the multi-byte types because the file's bytes need
                        // not be aligned for them.
                        std::memcpy(&v, e + c * 4, 4);
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                        // Normalised bytes map 0..255 to 0..1; others, such as joint numbers, keep
                        // their value.
                        v = e[c] / (a->normalized ? 255.0f : 1.0f);
                        break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                        uint16_t s;
                        std::memcpy(&s, e + c * 2, 2);
                        v = s / (a->normalized ? 65535.0f : 1.0f);
                        break;
                    }
                    // Signed types (quantized positions, normals and uvs): normalised ones map
                    // -127..127 and -32767..32767 to -1..1, the most negative value to -1 too.
                    case TINYGLTF_COMPONENT_TYPE_BYTE: {
                        const auto b = static_cast<int8_t>(e[c]);
                        v = a->normalized ? std::max(b / 127.0f, -1.0f) : static_cast<float>(b);
                        break;
                    }
                    case TINYGLTF_COMPONENT_TYPE_SHORT: {
                        int16_t s;
                        std::memcpy(&s, e + c * 2, 2);
                        v = a->normalized ? std::max(s / 32767.0f, -1.0f) : static_cast<float>(s);
                        break;
                    }
                    default:
                        return Fail(what, fmt::format("component type {} is not read", a->componentType));
                }
                // Stops NaN and infinity at one place for positions, weights, matrices and key
                // times alike, so later arithmetic need not test for them.
                if (!std::isfinite(v)) return Fail(what, fmt::format("element {} is not a finite number", i));
                out[i * components + c] = v;
            }
        }
        return true;
    }

    // Widens 8-, 16- and 32-bit indices to 32 bits. Whether they point at existing vertices is not
    // known here; MakeMesh() checks that.
    bool ReadIndices(int accessorIndex, const std::string& what, std::vector<uint32_t>& out) {
        const tinygltf::Accessor* a = nullptr;
        const uint8_t* data = nullptr;
        size_t stride = 0;
        if (!Locate(accessorIndex, what, a, data, stride)) return false;
        if (a->type != TINYGLTF_TYPE_SCALAR) return Fail(what, "indices must be single numbers");
        out.resize(a->count);
        for (size_t i = 0; i < a->count; ++i) {
            const uint8_t* e = data + i * stride;
            switch (a->componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    out[i] = e[0];
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s;
                    std::memcpy(&s, e, 2);
                    out[i] = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
                    std::memcpy(&out[i], e, 4);
                    break;
                default:
                    return Fail(what, fmt::format("index component type {} is not an unsigned integer",
                                                  a->componentType));
            }
        }
        return true;
    }

    // Finds the accessor's first element and stride, checking that every element lies inside its
    // buffer view and buffer.
    bool Locate(int accessorIndex, const std::string& what, const tinygltf::Accessor*& a,
                const uint8_t*& data, size_t& stride) {
        // On success `a` and `data` point into the parsed model and are valid as long as its
        // buffers are unchanged.
        if (accessorIndex < 0 || accessorIndex >= static_cast<int>(_gltf.accessors.size()))
            return Fail(what, fmt::format("accessor {} does not exist", accessorIndex));
        a = &_gltf.accessors[accessorIndex];
        if (a->sparse.isSparse) return Fail(what, "sparse accessors are not read");
        // Bounds what the callers allocate from the count. The limit is three times that for
        // vertices because index lists pass through here too.
        if (a->count > GltfReader::MAX_VERTICES * 3)
            return Fail(what, fmt::format("{} elements is more than a model may have", a->count));
        if (a->bufferView < 0 || a->bufferView >= static_cast<int>(_gltf.bufferViews.size()))
            return Fail(what, "the accessor has no buffer view");
        const tinygltf::BufferView& view = _gltf.bufferViews[a->bufferView];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(_gltf.buffers.size()))
            return Fail(what, "the buffer view has no buffer");
        const std::vector<unsigned char>& buffer = _gltf.buffers[view.buffer].data;
        const int componentSize = tinygltf::GetComponentSizeInBytes(a->componentType);
        const int components = tinygltf::GetNumComponentsInType(a->type);
        if (componentSize <= 0 || components <= 0)
            return Fail(what, "the accessor's element type is unknown");
        const size_t elementSize = static_cast<size_t>(componentSize) * static_cast<size_t>(components);
        // A byteStride of 0 means the elements follow each other directly.
        stride = view.byteStride > 0 ? view.byteStride : elementSize;
        if (stride < elementSize) return Fail(what, "the buffer view's stride is smaller than an element");
        // Comparing byteOffset first lets the subtraction stand without wrapping; adding offset
        // and length could overflow instead.
        if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
            return Fail(what, "the buffer view reaches past the end of its buffer");
        // The last element needs its own size and not a full stride. Three 12-byte elements with
        // stride 32 at offset 12 need 12 + 2 * 32 + 12 = 88 bytes.
        const size_t needed = a->count == 0 ? 0 : a->byteOffset + (a->count - 1) * stride + elementSize;
        // The offset is also tested by itself, because a huge one could wrap the sum above to a
        // small number.
        if (a->byteOffset > view.byteLength || needed > view.byteLength)
            return Fail(what, "the accessor reaches past the end of its buffer view");
        data = buffer.data() + view.byteOffset + a->byteOffset;
        return true;
    }

    // The primitive as a mesh; with `bindposes`, its JOINTS_0 and WEIGHTS_0 make it a skinned one.
    std::unique_ptr<Mesh> MakeMesh(const tinygltf::Primitive& prim, const std::string& name,
                                   const std::vector<glm::mat4>* bindposes) {
        // Reads the streams, checks them against each other, converts them and only then creates
        // the mesh. On failure it returns nullptr with the error set by Fail() or by the reading
        // method.
        auto position = prim.attributes.find("POSITION");
        if (position == prim.attributes.end()) {
            Fail(name, "a primitive without POSITION");
            return nullptr;
        }
        std::vector<float> p, n, uv;
        if (!ReadFloats(position->second, 3, name + " POSITION", p)) return nullptr;
        // POSITION fixes the vertex count, and each other stream that is read must match it, since
        // the loops below index them all with the same number.
        const size_t count = p.size() / 3;
        if (count > GltfReader::MAX_VERTICES) {
            Fail(name, fmt::format("{} vertices is more than a mesh may have", count));
            return nullptr;
        }
        if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end()) {
            if (!ReadFloats(it->second, 3, name + " NORMAL", n)) return nullptr;
            if (n.size() != p.size()) {
                Fail(name, "NORMAL and POSITION differ in length");
                return nullptr;
            }
        }
        if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end()) {
            if (!ReadFloats(it->second, 2, name + " TEXCOORD_0", uv)) return nullptr;
            if (uv.size() / 2 != count) {
                Fail(name, "TEXCOORD_0 and POSITION differ in length");
                return nullptr;
            }
        }
        std::vector<float> colour;
        int colourComponents = 0;
        if (auto it = prim.attributes.find("COLOR_0"); it != prim.attributes.end()) {
            // The component count has to be known before ReadFloats() can check it. For an
            // accessor that does not exist 4 is assumed, so that ReadFloats() goes on to report
            // the missing accessor.
            colourComponents = it->second >= 0 && it->second < static_cast<int>(_gltf.accessors.size())
                                   ? tinygltf::GetNumComponentsInType(_gltf.accessors[it->second].type)
                                   : 4;
            if (colourComponents != 3 && colourComponents != 4) {
                Fail(name + " COLOR_0", "vertex colours have 3 or 4 components");
                return nullptr;
            }
            if (!ReadFloats(it->second, colourComponents, name + " COLOR_0", colour)) return nullptr;
            if (colour.size() / colourComponents != count) {
                Fail(name, "COLOR_0 and POSITION differ in length");
                return nullptr;
            }
        }
        std::vector<float> joints, weights;
        // Joints are read only when the node has a usable skin and both attributes are there;
        // otherwise `weights` stays empty and the mesh is made without a skin.
        if (auto j = prim.attributes.find("JOINTS_0"), w = prim.attributes.find("WEIGHTS_0");
            bindposes && j != prim.attributes.end() && w != prim.attributes.end()) {
            if (!ReadFloats(j->second, 4, name + " JOINTS_0", joints) ||
                !ReadFloats(w->second, 4, name + " WEIGHTS_0", weights))
                return nullptr;
            if (joints.size() != count * 4 || weights.size() != count * 4) {
                Fail(name, "JOINTS_0, WEIGHTS_0 and POSITION differ in length");
                return nullptr;
            }
            // Only the first set of four joints is kept; their weights are scaled to a sum of 1
            // further down.
            if (prim.attributes.count("JOINTS_1")) Ignore("more than four joints per vertex");
        }
        std::vector<uint32_t> indices;
        if (prim.indices >= 0) {
            if (!ReadIndices(prim.indices, name + " indices", indices)) return nullptr;
        } else {
            // Without an index list the vertices form triangles in file order: 0 1 2, then 3 4 5,
            // and so on.
            indices.resize(count);
            for (size_t i = 0; i < count; ++i) indices[i] = static_cast<uint32_t>(i);
        }
        if (indices.size() % 3 != 0) {
            Fail(name, fmt::format("{} indices do not make whole triangles", indices.size()));
            return nullptr;
        }
        // With 24 vertices, 23 is the last valid index. The test comes before the mesh is made
        // because its indices must not point past the vertices.
        for (uint32_t i : indices)
            if (i >= count) {
                Fail(name, fmt::format("index {} is beyond the {} vertices", i, count));
                return nullptr;
            }
        // Into the engine's left-handed space: x mirrored, winding turned.
        std::vector<glm::vec3> vertices(count), normals(n.empty() ? 0 : count);
        std::vector<glm::vec2> uvs(uv.empty() ? 0 : count);
        for (size_t i = 0; i < count; ++i) {
            vertices[i] = {-p[i * 3], p[i * 3 + 1], p[i * 3 + 2]};
            if (!n.empty()) {
                const glm::vec3 v(-n[i * 3], n[i * 3 + 1], n[i * 3 + 2]);
                const float len = glm::length(v);
                // Normals are brought back to length 1, which quantised ones may miss slightly.
                // One that is almost zero has no direction and becomes straight up, avoiding a
                // division by zero.
                normals[i] = len > 1e-8f ? v / len : glm::vec3(0, 1, 0);
            }
            // glTF's v = 0 is the image's top row; the engine's textures have v = 0 at the bottom.
            if (!uv.empty()) uvs[i] = {uv[i * 2], 1.0f - uv[i * 2 + 1]};
        }
        // Mirroring turns each triangle inside out, so two corners are exchanged: (0, 1, 2)
        // becomes (0, 2, 1). Without it the back faces would be drawn in place of the front ones.
        for (size_t t = 0; t + 2 < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
        auto mesh = std::make_unique<Mesh>(name);
        // The converted vectors are moved from and must not be used after this; the raw streams
        // such as `n` and `colour` are still whole.
        if (!mesh->SetGeometry(std::move(vertices), std::move(normals), std::move(uvs), std::move(indices))) {
            Fail(name, "the mesh's streams do not fit together");
            return nullptr;
        }
        // Has to follow SetGeometry(), as the normals are worked out from the mesh's own vertices
        // and turned triangles.
        if (n.empty()) mesh->RecalculateNormals();
        if (!colour.empty()) {
            // Linear in glTF, like base-colour factors; multiplied by the material's colour.
            std::vector<glm::vec4> colours(count);
            for (size_t i = 0; i < count; ++i) {
                // Steps by 3 or 4 floats per vertex. Alpha is only clamped, or set to 1 when the
                // file gives three components.
                const float* c = &colour[i * colourComponents];
                colours[i] = {ToEngineColour(c[0]), ToEngineColour(c[1]), ToEngineColour(c[2]),
                              colourComponents == 4 ? std::clamp(c[3], 0.0f, 1.0f) : 1.0f};
            }
            mesh->SetColors(std::move(colours));
        }
        if (!weights.empty()) {
            std::vector<glm::vec4> bones(count), w(count);
            for (size_t i = 0; i < count; ++i) {
                const glm::vec4 b = glm::make_vec4(&joints[i * 4]);
                // Negative weights are raised to 0 so that they cannot cancel others in the sum.
                const glm::vec4 weight = glm::max(glm::make_vec4(&weights[i * 4]), 0.0f);
                // All four joint numbers are checked, even those with weight 0, since each one is
                // stored with the vertex and may be used as an index into the bones.
                for (int k = 0; k < 4; ++k)
                    if (b[k] >= static_cast<float>(bindposes->size())) {
                        Fail(name, fmt::format("vertex {} names joint {} of a skin of {}", i, b[k], bindposes->size()));
                        return nullptr;
                    }
                const float sum = weight.x + weight.y + weight.z + weight.w;
                // Weights of 0.5 and 0.25 sum to 0.75 and become 0.667 and 0.333. A vertex without
                // usable weights follows its first joint fully; otherwise it would divide by
                // almost zero.
                w[i] = sum > 1e-6f ? weight / sum : glm::vec4(1, 0, 0, 0);
                bones[i] = b;
            }
            mesh->SetSkin(std::move(bones), std::move(w), *bindposes);
        }
        return mesh;
    }

    // References to the caller's objects; nothing here is owned by the builder.
    AssetDatabase& _db;
    const std::string& _path;
    const tinygltf::Model& _gltf;
    const ImageBytes& _images;
    GltfModel& _model;
    // Plain pointers, as `_model` owns the materials.
    std::vector<Material*> _materials;  // by glTF material index
    std::map<int, Texture*> _textures;  // by glTF image index (nullptr: not usable)
    std::map<std::pair<int, int>, std::vector<std::pair<Mesh*, int>>> _meshParts;  // by mesh and skin: built once
    std::vector<GameObject*> _nodeObjects;              // by glTF node index: its (first) object
    std::vector<std::vector<int>> _nodePaths;           // and where that lies below the root
    std::vector<std::pair<GameObject*, int>> _skinned;  // objects drawing a skinned mesh, and the skin
    std::vector<std::string> _ignored;  // parts of the file left out, in the order met
    // Counts the nodes turned into objects so far; primitive objects are counted in CheckSize()
    // only.
    int _objects = 0;
    // Written by Fail() and read through Error() after Build() has returned nullptr.
    std::string _error;
};

}  // namespace

// Loads the file into memory and passes it to ReadMemory(). `path` is the asset path used in
// messages and names, while `absolute` is only used to find the file on disk.
std::unique_ptr<GltfModel> GltfReader::Read(AssetDatabase& db, const std::string& path,
                                            const std::string& absolute, std::string& error) {
    LoadTimer timer(LoadPhase::ModelDecode);
    std::vector<unsigned char> bytes;
    std::string why;
    std::error_code ec;
    const auto size = fs::file_size(absolute, ec);
    // The tests run left to right, so a file that is too large is turned away by its size before
    // its bytes are read.
    if (ec || size > MAX_FILE_BYTES || !tinygltf::ReadWholeFile(&bytes, &why, absolute, nullptr)) {
        error = LoadError{path, "", "", "",
                          ec                     ? "no such file"
                          : size > MAX_FILE_BYTES ? fmt::format("larger than {} bytes", MAX_FILE_BYTES)
                                                 : "cannot be read"}
                    .ToString();
        return nullptr;
    }
    return ReadMemory(db, path, bytes.data(), bytes.size(), error);
}

// Works in stages: check and adjust the JSON, parse, decode compressed meshes, build the
// prototype. `ok` stays false unless parse and decoding both succeed, and nothing is added to the
// template scene before that.
std::unique_ptr<GltfModel> GltfReader::ReadMemory(AssetDatabase& db, const std::string& path,
                                                  const uint8_t* data, size_t size, std::string& error) {
    LoadTimer timer(LoadPhase::ModelDecode);
    // Declared before the loader that holds its address; the same goes for `images`.
    FileAccess access{fs::path(db.Root()).lexically_normal()};
    ImageBytes images;
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&FileExistsInside, &ExpandNothing, &ReadInside, &WriteNothing, &access});
    loader.SetImageLoader(&KeepImageBytes, &images);
    tinygltf::Model gltf;
    std::string err, warn;
    // Files the model names lie beside it.
    const std::string baseDir = db.AbsolutePath(fs::path(path).parent_path().generic_string());
    // The first four bytes decide the format, not the file's extension.
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    bool ok = false, parse = false;
    std::string text;
    size_t chunkEnd = 0;
    nlohmann::ordered_json doc;
    GltfMeshopt meshopt;
    std::vector<std::string> ignoredExtensions;
    std::vector<uint8_t> rewritten;  // the file with the document meshopt's placeholders changed
    // Tested here as well as in Read(), because this method can be called directly with bytes from
    // elsewhere.
    if (size > MAX_FILE_BYTES) {
        err = fmt::format("larger than {} bytes", MAX_FILE_BYTES);
    } else if (!JsonPart(data, size, binary, text, chunkEnd)) {
        parse = true;  // tinygltf says what is wrong
    } else if (ParseJson(text, doc, err)) {
        bool changed = false;
        // The order counts. Extensions come first, so a missing one is named before its data is
        // judged. The view check comes after Prepare() and sees the shortened placeholder buffers,
        // which are what tinygltf will hold while it reads images. The first step to fail leaves
        // its message in `err`.
        parse = !doc.is_object() ||
                (CheckExtensions(doc, ignoredExtensions, err) && meshopt.Prepare(doc, changed, err) &&
                 ViewsInsideBuffers(doc, err));
        if (parse) GltfDraco::Prepare(doc, changed);
        // Only a changed document is written out again; otherwise the caller's bytes are parsed
        // directly, without a copy.
        if (parse && changed) rewritten = WithDocument(data, size, binary, chunkEnd, doc);
    }
    // The text and the document are no longer needed, and are emptied before tinygltf builds its
    // own copy of the same content.
    text.clear();
    doc = nullptr;
    if (parse) {
        const uint8_t* bytes = rewritten.empty() ? data : rewritten.data();
        const auto length = static_cast<unsigned int>(rewritten.empty() ? size : rewritten.size());
        try {  // the JSON library throws on some damaged inputs
            ok = binary ? loader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes, length, baseDir)
                        : loader.LoadASCIIFromString(&gltf, &err, &warn, reinterpret_cast<const char*>(bytes),
                                                     length, baseDir);
        } catch (const std::exception& e) {
            err = e.what();
            ok = false;
        }
        // clear() alone would keep the memory; it is given back before the decoders allocate
        // theirs.
        rewritten.clear();
        rewritten.shrink_to_fit();
        // Both decoders must finish before Builder runs, since Locate() measures accessors against
        // the buffers they fill.
        if (ok && !meshopt.Decode(gltf, err)) ok = false;
        if (ok && !GltfDraco::Decode(gltf, err)) ok = false;
    }
    // tinygltf's messages may end in line breaks, which would split the single line that is
    // logged.
    auto trim = [](std::string s) {
        while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
        return s;
    };
    if (!ok) {
        error = LoadError{path, "", "", "",
                          fmt::format("not a usable glTF 2.0 file: {}",
                                      trim(err.empty() ? "tinygltf gave no reason" : err))}
                    .ToString();
        return nullptr;
    }
    auto model = std::make_unique<GltfModel>();
    // tinygltf's warnings come first in the model's list, ahead of those from the builder.
    if (!trim(warn).empty()) {
        const std::string line = fmt::format("{}: {}", path, trim(warn));
        Log::Warning(line);
        model->AddWarning(line);
    }
    Builder builder(db, path, gltf, images, *model);
    // Passed on before Build(), which writes out the list of ignored features at its end.
    for (const std::string& name : ignoredExtensions) builder.Ignore(fmt::format("the extension '{}'", name));
    GameObject* root = builder.Build();
    // Build() has already removed its objects; returning here also frees the model with the meshes
    // and materials collected so far.
    if (!root) {
        error = builder.Error();
        return nullptr;
    }
    model->SetPrototype(root, true);
    return model;
}

}  // namespace engine
