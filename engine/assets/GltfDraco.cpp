/*
 * Replaces Draco-compressed mesh data in a glTF model with plain accessors, so that later readers
 * need not know about the compression. The work has two halves that must run in order: Prepare
 * patches the JSON before it is parsed, and Decode then runs on the parsed model. Decode unpacks
 * each primitive that carries the extension, converts every point to the type its accessor
 * declares, and hands the bytes to Place, which gives that accessor a new buffer and view. Without
 * NESTWORK_HAVE_DRACO the same entry points exist but change nothing.
 */
#include "engine/assets/GltfDraco.h"

#include <fmt/format.h>
#include <tiny_gltf.h>

#include <cstring>
#include <limits>
#include <vector>

#ifdef NESTWORK_HAVE_DRACO
#include <draco/compression/decode.h>
#include <draco/mesh/mesh.h>
#endif

namespace engine {

#ifndef NESTWORK_HAVE_DRACO

bool GltfDraco::Available() { return false; }

// Leaves both the document and the flag as the caller passed them.
void GltfDraco::Prepare(nlohmann::ordered_json&, bool&) {}

// Nothing decoded: a model that requires the extension was refused by name before the parse, and
// one that only uses it keeps its uncompressed copies.
bool GltfDraco::Decode(tinygltf::Model&, std::string&) { return true; }

#else

namespace {

// Returns 0 for matrices and unknown types, which Decode refuses. The largest result, 4, is also
// the size of the array in Write, so a wider type added here needs a larger array there.
int Components(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        default: return 0;
    }
}

// Returns 0 for a type that cannot be written, such as double. Each type listed here needs a
// matching case in WriteValue, because Decode derives its stride from this size.
int ComponentBytes(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

// One value of `attribute` at `point`, as `components` values of the accessor's component type.
template <class T>
bool Write(const draco::PointAttribute& attribute, draco::PointIndex point, int components, unsigned char* out) {
    T values[4] = {};
    // Several points may share one stored value, so the point is first mapped to its value's
    // index. ConvertValue then changes the stored number type to T and reports failure when it
    // cannot.
    if (!attribute.ConvertValue<T>(attribute.mapped_index(point), static_cast<int8_t>(components), values))
        return false;
    std::memcpy(out, values, sizeof(T) * static_cast<size_t>(components));
    return true;
}

// Picks the C++ type for a component type known only at run time. The caller must leave room at
// out for components times ComponentBytes(componentType) bytes.
bool WriteValue(const draco::PointAttribute& attribute, draco::PointIndex point, int componentType, int components,
                unsigned char* out) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: return Write<int8_t>(attribute, point, components, out);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return Write<uint8_t>(attribute, point, components, out);
        case TINYGLTF_COMPONENT_TYPE_SHORT: return Write<int16_t>(attribute, point, components, out);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return Write<uint16_t>(attribute, point, components, out);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return Write<uint32_t>(attribute, point, components, out);
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return Write<float>(attribute, point, components, out);
        default: return false;
    }
}

// Gives accessor `index` the bytes `data` as a tightly packed view in a buffer of its own.
void Place(tinygltf::Model& model, int index, std::vector<unsigned char> data, size_t count) {
    tinygltf::Buffer buffer;
    buffer.data = std::move(data);
    tinygltf::BufferView view;
    // The new buffer's index is the count before it is appended: with 2 buffers present, the view
    // names buffer 2. The view index below is taken the same way, so both must be read before
    // their push_back.
    view.buffer = static_cast<int>(model.buffers.size());
    view.byteLength = buffer.data.size();
    model.buffers.push_back(std::move(buffer));
    tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(index)];
    accessor.bufferView = static_cast<int>(model.bufferViews.size());
    // The old offset, count and sparse overrides described the replaced data, so they must not
    // carry over to the new view.
    accessor.byteOffset = 0;
    accessor.count = count;
    accessor.sparse = {};
    model.bufferViews.push_back(view);
}

}  // namespace

bool GltfDraco::Available() { return true; }

// Lends the extension's buffer view to index accessors that have none. That view holds compressed
// bytes, so the accessor is not readable as indices until Decode has replaced it. Malformed
// entries are skipped without a message. The flag is only ever raised here, so the caller must
// initialise it.
void GltfDraco::Prepare(nlohmann::ordered_json& doc, bool& changed) {
    const auto meshes = doc.find("meshes");
    const auto accessors = doc.find("accessors");
    if (meshes == doc.end() || !meshes->is_array() || accessors == doc.end() || !accessors->is_array()) return;
    for (const auto& mesh : *meshes) {
        const auto primitives = mesh.is_object() ? mesh.find("primitives") : mesh.end();
        if (primitives == mesh.end() || !primitives->is_array()) continue;
        for (const auto& primitive : *primitives) {
            if (!primitive.is_object() || !primitive.contains("extensions") || !primitive["extensions"].is_object())
                continue;
            const auto ext = primitive["extensions"].find(EXTENSION);
            const auto indices = primitive.find("indices");
            if (ext == primitive["extensions"].end() || !ext->is_object() || indices == primitive.end() ||
                !indices->is_number_unsigned() || !ext->contains("bufferView") ||
                !(*ext)["bufferView"].is_number_unsigned())
                continue;
            const auto index = indices->get<uint64_t>();
            // An accessor that already names a view keeps it. This covers uncompressed copies and
            // also an accessor shared by two primitives, which the first one has already patched.
            if (index >= accessors->size() || !(*accessors)[index].is_object() ||
                (*accessors)[index].contains("bufferView"))
                continue;
            (*accessors)[index]["bufferView"] = (*ext)["bufferView"];
            changed = true;
        }
    }
}

// Stops at the first failure with a message naming the mesh and primitive. Accessors placed before
// that stay replaced, so a model is only partly converted after false.
bool GltfDraco::Decode(tinygltf::Model& model, std::string& error) {
    // Runs over the whole model rather than per primitive, so many small meshes count together
    // against MAX_DECODED_BYTES.
    uint64_t decodedBytes = 0;
    for (size_t m = 0; m < model.meshes.size(); ++m)
        for (size_t p = 0; p < model.meshes[m].primitives.size(); ++p) {
            const tinygltf::Primitive& primitive = model.meshes[m].primitives[p];
            const auto found = primitive.extensions.find(EXTENSION);
            if (found == primitive.extensions.end()) continue;
            auto fail = [&](const std::string& why) {
                error = fmt::format("mesh {} primitive {}: its {} {}", m, p, EXTENSION, why);
                return false;
            };
            const tinygltf::Value& ext = found->second;
            if (!ext.IsObject() || !ext.Has("bufferView") || !ext.Get("bufferView").IsInt() || !ext.Has("attributes") ||
                !ext.Get("attributes").IsObject())
                return fail("has no buffer view or attributes");
            const int viewIndex = ext.Get("bufferView").GetNumberAsInt();
            if (viewIndex < 0 || static_cast<size_t>(viewIndex) >= model.bufferViews.size())
                return fail(fmt::format("names buffer view {}, which the file does not have", viewIndex));
            const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(viewIndex)];
            // Comparing the offset first keeps the subtraction from wrapping. For a 100-byte
            // buffer and offset 90, a length of 20 exceeds the remaining 10 and is refused.
            if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size() ||
                view.byteOffset > model.buffers[static_cast<size_t>(view.buffer)].data.size() ||
                view.byteLength > model.buffers[static_cast<size_t>(view.buffer)].data.size() - view.byteOffset)
                return fail("lies outside its buffer");
            const tinygltf::Buffer& source = model.buffers[static_cast<size_t>(view.buffer)];
            draco::DecoderBuffer bytes;
            // The decoder buffer points into the model's bytes without copying them, so decoding
            // must finish before Place grows model.buffers.
            bytes.Init(reinterpret_cast<const char*>(source.data.data() + view.byteOffset), view.byteLength);
            draco::Decoder decoder;
            auto decoded = decoder.DecodeMeshFromBuffer(&bytes);
            if (!decoded.ok()) return fail(fmt::format("does not decode ({})", decoded.status().error_msg_string()));
            const std::unique_ptr<draco::Mesh> mesh = std::move(decoded).value();
            const size_t points = mesh->num_points(), faces = mesh->num_faces();

            // Copies: placing accessors grows the model's vectors under `primitive`.
            const std::map<std::string, int> attributes = primitive.attributes;
            const int indices = primitive.indices;
            // Collected in full before anything is placed, so a missing id fails before this
            // primitive's accessors are touched.
            std::vector<std::pair<int, int>> wanted;  // accessor, Draco attribute id
            const tinygltf::Value& ids = ext.Get("attributes");
            for (const std::string& name : ids.Keys()) {
                const auto accessor = attributes.find(name);
                if (accessor == attributes.end()) continue;  // an attribute the primitive does not list
                if (!ids.Get(name).IsInt()) return fail(fmt::format("gives attribute {} no id", name));
                wanted.emplace_back(accessor->second, ids.Get(name).GetNumberAsInt());
            }
            for (const auto& [accessorIndex, id] : wanted) {
                if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= model.accessors.size())
                    return fail(fmt::format("names accessor {}, which the file does not have", accessorIndex));
                // Looks up Draco's unique id, which need not be the attribute's position in the
                // mesh.
                const draco::PointAttribute* attribute = mesh->GetAttributeByUniqueId(static_cast<uint32_t>(id));
                if (!attribute) return fail(fmt::format("has no attribute {}", id));
                const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(accessorIndex)];
                const int components = Components(accessor.type), size = ComponentBytes(accessor.componentType);
                if (components == 0 || size == 0) return fail("decodes into an accessor that is not a vector");
                const uint64_t length = uint64_t{points} * static_cast<uint64_t>(components * size);
                // Charged before the allocation, so an oversized result is refused without
                // reserving its memory. For example, 1000 points of float VEC3 add 1000 * 3 * 4 =
                // 12000 bytes.
                if ((decodedBytes += length) > MAX_DECODED_BYTES)
                    return fail(fmt::format("decodes to more than {} bytes", MAX_DECODED_BYTES));
                std::vector<unsigned char> data(static_cast<size_t>(length));
                const size_t stride = static_cast<size_t>(components * size);
                // Writes one entry per point in point order, which is the numbering the face
                // corners below refer to.
                for (size_t i = 0; i < points; ++i)
                    if (!WriteValue(*attribute, draco::PointIndex(static_cast<uint32_t>(i)), accessor.componentType,
                                    components, data.data() + i * stride))
                        return fail(fmt::format("has attribute {} in a form its accessor cannot hold", id));
                Place(model, accessorIndex, std::move(data), points);
            }
            if (indices >= 0) {
                if (static_cast<size_t>(indices) >= model.accessors.size())
                    return fail(fmt::format("names accessor {}, which the file does not have", indices));
                // Each face takes 3 corners of 4 bytes: 500 faces add 6000 bytes and give 1500
                // indices.
                if ((decodedBytes += uint64_t{faces} * 12) > MAX_DECODED_BYTES)
                    return fail(fmt::format("decodes to more than {} bytes", MAX_DECODED_BYTES));
                std::vector<unsigned char> data(faces * 12);
                for (size_t f = 0; f < faces; ++f) {
                    const draco::Mesh::Face& face = mesh->face(draco::FaceIndex(static_cast<uint32_t>(f)));
                    for (int k = 0; k < 3; ++k) {
                        const uint32_t v = face[k].value();
                        std::memcpy(data.data() + f * 12 + static_cast<size_t>(k) * 4, &v, 4);
                    }
                }
                // The file may declare narrower indices, such as unsigned short, but the bytes
                // above are 32-bit, so the accessor's type must change with them.
                model.accessors[static_cast<size_t>(indices)].componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
                model.accessors[static_cast<size_t>(indices)].type = TINYGLTF_TYPE_SCALAR;
                Place(model, indices, std::move(data), faces * 3);
            }
        }
    // Also reached when no primitive uses the extension. The compressed buffers and the extension
    // entries remain in the model.
    return true;
}

#endif

}  // namespace engine
