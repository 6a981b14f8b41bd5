/*
 * Prepares a glTF document whose buffer views are compressed with meshoptimizer, then unpacks them
 * once tinygltf has parsed it. One object serves one model: Prepare() fills `_views` and
 * `_fallbacks` from the JSON, the caller parses the changed document, and Decode() applies both
 * lists to the parsed model. The lists are only added to, so a second document needs a new object.
 * Checks on the JSON's form happen in Prepare(), while checks that need real buffer sizes wait for
 * Decode(). In a build without meshoptimizer, Decode() still succeeds when no compressed view was
 * noted and fails otherwise.
 */
#include "engine/assets/GltfMeshopt.h"

#include <fmt/format.h>
#include <tiny_gltf.h>

#include <cstring>

#ifdef NESTWORK_HAVE_MESHOPT
#include <meshoptimizer.h>
#endif

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Reads a whole number of zero or more into `out`. An absent key leaves `out` as it was and fails
// only when `required`, so the caller's initial value serves as the default. A present key of the
// wrong kind fails even when optional: -1, 2.0 and "16" are all refused.
bool Unsigned(const Json& o, const char* key, uint64_t& out, bool required) {
    auto it = o.find(key);
    if (it == o.end()) return !required;
    if (!it->is_number_unsigned() && !(it->is_number_integer() && it->get<int64_t>() >= 0)) return false;
    out = it->get<uint64_t>();
    return true;
}

}  // namespace

bool GltfMeshopt::Available() {
#ifdef NESTWORK_HAVE_MESHOPT
    return true;
#else
    return false;
#endif
}

bool GltfMeshopt::Prepare(Json& doc, bool& changed, std::string& error) {
    changed = false;
    auto views = doc.find("bufferViews");
    if (views != doc.end() && views->is_array()) {
        for (size_t i = 0; i < views->size(); ++i) {
            const Json& v = (*views)[i];
            if (!v.is_object() || !v.contains("extensions") || !v["extensions"].is_object()) continue;
            auto ext = v["extensions"].find(EXTENSION);
            if (ext == v["extensions"].end()) continue;
            const std::string where = fmt::format("bufferViews[{}]: {}", i, EXTENSION);
            if (!ext->is_object()) {
                error = where + " is not an object";
                return false;
            }
            View made;
            made.view = static_cast<int>(i);
            uint64_t buffer = 0;
            // The upper bound on `buffer` keeps the cast to int below in range; whether that
            // buffer exists is checked in Decode(). An omitted byteOffset stays 0.
            if (!Unsigned(*ext, "buffer", buffer, true) || !Unsigned(*ext, "byteOffset", made.offset, false) ||
                !Unsigned(*ext, "byteLength", made.length, true) || !Unsigned(*ext, "byteStride", made.stride, true) ||
                !Unsigned(*ext, "count", made.count, true) || buffer > 1u << 20) {
                error = where + " needs a buffer, byteLength, byteStride and count (whole numbers)";
                return false;
            }
            made.buffer = static_cast<int>(buffer);
            // An absent key, or one that is not a string, gives the fallback, so a view without a
            // filter is decoded with NONE.
            auto text = [&](const char* key, const char* fallback) {
                auto it = ext->find(key);
                return it != ext->end() && it->is_string() ? it->get<std::string>() : std::string(fallback);
            };
            made.mode = text("mode", "");
            made.filter = text("filter", "NONE");
            if (made.mode != "ATTRIBUTES" && made.mode != "TRIANGLES" && made.mode != "INDICES") {
                error = fmt::format("{}: mode '{}' is not ATTRIBUTES, TRIANGLES or INDICES", where, made.mode);
                return false;
            }
            if (made.filter != "NONE" && made.filter != "OCTAHEDRAL" && made.filter != "QUATERNION" &&
                made.filter != "EXPONENTIAL") {
                error = fmt::format("{}: filter '{}' is not known", where, made.filter);
                return false;
            }
            _views.push_back(made);
        }
    }
    auto buffers = doc.find("buffers");
    if (buffers == doc.end() || !buffers->is_array()) return true;
    for (size_t i = 0; i < buffers->size(); ++i) {
        Json& b = (*buffers)[i];
        if (!b.is_object() || !b.contains("extensions") || !b["extensions"].is_object()) continue;
        auto ext = b["extensions"].find(EXTENSION);
        if (ext == b["extensions"].end() || !ext->is_object()) continue;
        auto fallback = ext->find("fallback");
        if (fallback == ext->end() || !fallback->is_boolean() || !fallback->get<bool>()) continue;
        uint64_t length = 0;
        if (!Unsigned(b, "byteLength", length, true)) {
            error = fmt::format("buffers[{}]: a fallback buffer needs its byteLength", i);
            return false;
        }
        // Checked before the length is stored, because Decode() allocates this many bytes from it.
        if (length > MAX_DECODED_BYTES) {
            error = fmt::format("buffers[{}]: {} decoded bytes is more than the {} a model may have", i, length,
                                MAX_DECODED_BYTES);
            return false;
        }
        // The declared length is kept here because the next lines overwrite it in the document;
        // without it Decode() could not size the buffer.
        _fallbacks.emplace_back(static_cast<int>(i), length);
        // The length has to match the placeholder's data, as tinygltf compares the two. The buffer
        // views keep their offsets into the full-size buffer and fit it again only after Decode()
        // has enlarged it.
        b["byteLength"] = 4;
        b["uri"] = "data:application/octet-stream;base64,AAAAAA==";
        changed = true;
    }
    return true;
}

bool GltfMeshopt::Decode(tinygltf::Model& model, std::string& error) const {
    // The fallback buffers get their full size before the first view is decoded, since the range
    // checks below measure against the target's real size.
    for (const auto& [index, length] : _fallbacks)
        if (index < static_cast<int>(model.buffers.size())) model.buffers[index].data.assign(length, 0);
    for (const View& v : _views) {
        const std::string where = fmt::format("bufferViews[{}]: {}", v.view, EXTENSION);
        if (v.view >= static_cast<int>(model.bufferViews.size()) || v.buffer >= static_cast<int>(model.buffers.size())) {
            error = where + " names a buffer the file does not have";
            return false;
        }
        const tinygltf::BufferView& view = model.bufferViews[v.view];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
            error = where + ": the view has no buffer";
            return false;
        }
        // The parsed view says where the decoded bytes go; the extension's own buffer index says
        // where the compressed ones lie.
        std::vector<unsigned char>& target = model.buffers[view.buffer].data;
        const std::vector<unsigned char>& source = model.buffers[v.buffer].data;
        // Strides the codecs take: vertices a multiple of 4 up to 256 bytes, indices 2 or 4.
        const bool indices = v.mode != "ATTRIBUTES";
        // Runs before the size check because that one divides by the stride, which cannot be zero
        // past this point. For ATTRIBUTES, 12 and 16 pass while 6 and 260 do not.
        if (indices ? (v.stride != 2 && v.stride != 4) : (v.stride == 0 || v.stride % 4 != 0 || v.stride > 256)) {
            error = fmt::format("{}: byteStride {} does not suit mode {}", where, v.stride, v.mode);
            return false;
        }
        // The division comes first so that count * stride cannot overflow: with a stride of 16, a
        // count above 16777216 is refused before the product is formed. The subtraction is reached
        // only when byteOffset lies within the target, so it does not wrap.
        if (v.count > MAX_DECODED_BYTES / v.stride || v.count * v.stride > view.byteLength ||
            view.byteOffset > target.size() || view.byteLength > target.size() - view.byteOffset) {
            error = where + ": the decoded bytes do not fit the view and its buffer";
            return false;
        }
        if (v.offset > source.size() || v.length > source.size() - v.offset) {
            error = where + ": the compressed bytes reach past the end of their buffer";
            return false;
        }
        if (v.mode == "TRIANGLES" && v.count % 3 != 0) {
            error = where + ": a triangle list of " + std::to_string(v.count) + " indices";
            return false;
        }
#ifdef NESTWORK_HAVE_MESHOPT
        void* out = target.data() + view.byteOffset;
        const unsigned char* in = source.data() + v.offset;
        const size_t count = static_cast<size_t>(v.count), stride = static_cast<size_t>(v.stride);
        const size_t length = static_cast<size_t>(v.length);
        int result = 0;
        if (v.mode == "ATTRIBUTES")
            result = meshopt_decodeVertexBuffer(out, count, stride, in, length);
        else if (v.mode == "TRIANGLES")
            result = meshopt_decodeIndexBuffer(out, count, stride, in, length);
        else
            result = meshopt_decodeIndexSequence(out, count, stride, in, length);
        if (result != 0) {
            error = fmt::format("{}: the compressed bytes do not decode (meshoptimizer error {})", where, result);
            return false;
        }
        // Filters rewrite the decoded elements in place, so they run after the codec has succeeded
        // and use the same count and stride.
        if (v.filter == "OCTAHEDRAL") {
            if (stride != 4 && stride != 8) {
                error = where + ": the octahedral filter needs a stride of 4 or 8";
                return false;
            }
            meshopt_decodeFilterOct(out, count, stride);
        } else if (v.filter == "QUATERNION") {
            if (stride != 8) {
                error = where + ": the quaternion filter needs a stride of 8";
                return false;
            }
            meshopt_decodeFilterQuat(out, count, stride);
        } else if (v.filter == "EXPONENTIAL") {
            meshopt_decodeFilterExp(out, count, stride);
        }
#else
        error = fmt::format("{} is not read in this build", EXTENSION);
        return false;
#endif
    }
    return true;
}

}  // namespace engine
