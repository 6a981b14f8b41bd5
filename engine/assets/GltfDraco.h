#pragma once
// GltfDraco: meshes compressed with KHR_draco_mesh_compression, decoded after tinygltf's parse
// (which leaves the extension alone): a compressed primitive's accessors have no buffer view, and
// its extension names a view holding the Draco bytes and, per attribute, the Draco attribute's
// id. Decode() decodes each such primitive with Debian's Draco library and gives every accessor it
// names (and its indices) a buffer view of its own in a new buffer, in the accessor's own
// component type, so the reader goes on as for any mesh. Without Draco (the browser build, which
// packs only the game's own models) Available() is false and a model that requires the extension
// is refused by name.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace tinygltf {
class Model;
}

namespace engine {

class GltfDraco {
public:
    static constexpr const char* EXTENSION = "KHR_draco_mesh_compression";
    // Most bytes the decoded meshes of one model may take (they are held in memory).
    static constexpr uint64_t MAX_DECODED_BYTES = uint64_t{256} << 20;

    // True when this build decodes the extension.
    static bool Available();

    // Before the parse: tinygltf refuses an index accessor without a buffer view, so each compressed
    // primitive's index accessor is pointed at the view of its Draco bytes until Decode() gives it
    // its own; `changed` is set when the document was changed.
    static void Prepare(nlohmann::ordered_json& doc, bool& changed);
    // Decodes every compressed primitive of `model`; false with `error` when its extension is
    // damaged, its bytes lie outside their buffer, do not decode, or do not fit its accessors.
    static bool Decode(tinygltf::Model& model, std::string& error);
};

}  // namespace engine
