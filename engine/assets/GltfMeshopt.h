#pragma once
// GltfMeshopt: meshes compressed with EXT_meshopt_compression (a mesh optimiser's default output),
// around tinygltf's parse, which does not read the extension: a compressed view's bytes lie in
// another buffer, and the view's own buffer is a "fallback" that holds nothing (no uri), which
// tinygltf would refuse. Prepare() notes the compressed views and swaps each fallback buffer in the
// document for a four-byte placeholder; Decode() gives each fallback buffer its declared length
// again and decodes every compressed view into its place with meshoptimizer (the vertex and index
// codecs, and the octahedral, quaternion and exponential filters). Without meshoptimizer (the
// browser build, which packs only the game's own models) Available() is false and a model that
// uses the extension is refused by name.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

namespace engine {

class GltfMeshopt {
public:
    static constexpr const char* EXTENSION = "EXT_meshopt_compression";
    // Largest length a fallback buffer may declare (its decoded bytes are held in memory).
    static constexpr uint64_t MAX_DECODED_BYTES = uint64_t{256} << 20;

    // True when this build decodes the extension.
    static bool Available();

    // Notes the compressed views of `doc` and swaps its fallback buffers for placeholders;
    // `changed` says whether the document was changed. False with `error` for a damaged extension.
    bool Prepare(nlohmann::ordered_json& doc, bool& changed, std::string& error);
    // Decodes every compressed view into its buffer (after the parse); false with `error` when a
    // view's bytes lie outside their buffers or do not decode.
    bool Decode(tinygltf::Model& model, std::string& error) const;

private:
    struct View {
        int view = -1, buffer = -1;  // the view decoded, and the buffer its compressed bytes lie in
        uint64_t offset = 0, length = 0, stride = 0, count = 0;
        std::string mode, filter;
    };
    std::vector<View> _views;
    std::vector<std::pair<int, uint64_t>> _fallbacks;  // buffer index, declared length
};

}  // namespace engine
