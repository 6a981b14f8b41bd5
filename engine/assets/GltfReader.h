#pragma once
// GltfReader: reads a glTF 2.0 file (.gltf or .glb) into a GltfModel (see GltfModel.h for what is
// read and how). Used by the asset database's loaders for ".gltf" and ".glb"; parsing is done by
// tinygltf, with file reads kept inside the assets folder and images left to the engine's own
// texture decoding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AssetDatabase;
class GltfModel;

class GltfReader {
public:
    // Vertices of one primitive beyond this are refused (a damaged count must not allocate).
    static constexpr size_t MAX_VERTICES = size_t{1} << 22;
    // Nodes deeper than this are refused (a cycle or a damaged file).
    static constexpr int MAX_NODE_DEPTH = 64;
    // Objects one model may make: its nodes as the tree expands (a node listed by several parents
    // counts under each), plus one per primitive of a mesh with several. Counted before building.
    static constexpr int MAX_OBJECTS = 1 << 16;
    // Vertices and indices of all the meshes one model uses (each mesh counted once).
    static constexpr uint64_t MAX_MODEL_VERTICES = uint64_t{1} << 22;
    static constexpr uint64_t MAX_MODEL_INDICES = uint64_t{3} << 22;
    // Files (.gltf or .glb) larger than this are refused.
    static constexpr size_t MAX_FILE_BYTES = size_t{64} << 20;

    // Reads the file at `absolute` (asset path `path`, relative to the database's folder) into a
    // model whose prototype lives in the database's template scene; nullptr with a message
    // naming the file and the part that could not be used.
    static std::unique_ptr<GltfModel> Read(AssetDatabase& db, const std::string& path,
                                           const std::string& absolute, std::string& error);
    // The same for a file's bytes in memory (a .glb when they begin with its magic "glTF", else a
    // .gltf); files it names are looked up beside `path` in the assets folder.
    static std::unique_ptr<GltfModel> ReadMemory(AssetDatabase& db, const std::string& path,
                                                 const uint8_t* data, size_t size, std::string& error);
};

}  // namespace engine
