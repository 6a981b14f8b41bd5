#pragma once
// ResourceCache: the GPU copies of meshes and textures, keyed by the asset's handle, made on first
// use and remade when the asset's version changes; copies of destroyed assets are freed every 300
// frames. GPU bytes are counted in engine/core/MemoryTally.h. Also holds the 1 x 1 white texture of
// untextured draws and a 1 x 1 depth texture that keeps the shadow sampler valid while no shadow map exists.
// Every call needs the context current.
//
// A mesh's vertex array has four attributes: 0 position, 1 normal, 2 uv, 3 the smoothed normal
// (averaged over the vertices that share a position) that outlines push along, so the outlines of
// hard-edged meshes stay closed at the corners.
#include <cstdint>
#include <unordered_map>

#include "engine/render/GL.h"
#include "engine/render/gl/FrameState.h"

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace engine::gl {

// A mesh on the GPU.
// Vertex attributes of meshes: 0 position, 1 normal, 2 uv, 3 smoothed normal (outline),
// 4 to 7 the instance's model matrix (InstanceBatches), 8 colour (when the mesh has colours),
// 9 and 10 bone indices and weights (when it has a skin).
inline constexpr GLuint COLOR_ATTRIBUTE = 8;
inline constexpr GLuint BONE_INDEX_ATTRIBUTE = 9;
inline constexpr GLuint BONE_WEIGHT_ATTRIBUTE = 10;

struct GpuMesh {
    uint32_t generation = 0;  // of the Mesh handle it copies
    uint32_t version = 0;     // Mesh::Version() when uploaded
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    int64_t bytes = 0;  // vertex and index buffer bytes (counted as MemoryOwner::MeshesGpu)

    // Draws all its triangles with the current program and counts one draw call.
    void Draw(FrameState& frame) const;
};

class ResourceCache {
public:
    ResourceCache() = default;
    // Frees every copy and the two small textures.
    ~ResourceCache();
    ResourceCache(const ResourceCache&) = delete;
    ResourceCache& operator=(const ResourceCache&) = delete;

    // Makes the white and the placeholder depth textures.
    void Create();
    // The GPU copy of the mesh, uploaded now if it is new or changed.
    GpuMesh* Upload(const Mesh& mesh);
    // The GL texture of t, uploaded now if new or changed (then t's CPU copy is released when t can
    // make it again); the white texture for none, an empty one or one whose pixels are lost.
    GLuint TextureId(const Texture* t);
    // True for an Alpha8 texture (stored as one red channel: shaders take its alpha from red).
    static bool IsAlpha(const Texture* t);
    // Frees the copies of destroyed assets (at most every 300 frames).
    void Sweep(int64_t frameCount);

    GLuint WhiteTexture() const { return _whiteTexture; }
    // A 1 x 1 depth texture (compare mode on, depth 1) bound while no shadow map is in use.
    GLuint DummyShadow() const { return _dummyShadow; }

private:
    struct GpuTexture {
        uint32_t generation = 0;
        uint64_t version = 0;
        GLuint id = 0;
        int64_t bytes = 0;  // all mip levels (counted as MemoryOwner::TexturesGpu)
    };

    std::unordered_map<uint32_t, GpuMesh> _meshes;       // by Mesh handle index
    std::unordered_map<uint32_t, GpuTexture> _textures;  // by Texture handle index
    GLuint _whiteTexture = 0;
    GLuint _dummyShadow = 0;
    int64_t _lastSweepFrame = 0;
};

}  // namespace engine::gl
