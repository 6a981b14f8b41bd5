#pragma once
// Mesh: triangle geometry kept on the CPU (positions, normals, texture coordinates, indices, and
// optionally vertex colours).
//
// Conventions: a triangle (a, b, c) faces the side of cross(b - a, c - a), i.e. its outward
// normal; the renderer maps the engine's +X right / +Y up / +Z forward space to the screen
// without a mirror, so that rule decides what is culled. The renderer uploads the data on first
// draw and again whenever Version() changes; headless runs never leave the CPU. The streams
// are counted as MemoryOwner::MeshesCpu (engine/core/MemoryTally.h).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// Axis-aligned box given by centre and half extents (local space of the mesh).
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
    glm::vec3 Min() const { return center - extents; }
    glm::vec3 Max() const { return center + extents; }
    glm::vec3 Size() const { return extents * 2.0f; }
};

class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}
    ~Mesh() override;

    // Display name ("Cube"); meshes made in code have no asset path.
    const std::string& MeshName() const { return _name; }
    void SetMeshName(std::string name) { _name = std::move(name); }

    // Vertex streams; normals and uv are either empty or as long as vertices.
    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<glm::vec3>& Normals() const { return _normals; }
    const std::vector<glm::vec2>& Uv() const { return _uv; }
    // Vertex colours (r, g, b, a in the engine's colour space), empty or as long as vertices; the
    // renderer multiplies the material's colour by them (white where there are none).
    const std::vector<glm::vec4>& Colors() const { return _colors; }
    // Skinning (empty or as long as vertices): up to four bones per vertex, as indices into the
    // SkinnedMesh's bones and weights that sum to 1; bindposes (one per bone) take the mesh's
    // space to each bone's space at rest. A mesh without bone weights is drawn rigidly.
    const std::vector<glm::vec4>& BoneIndices() const { return _boneIndices; }
    const std::vector<glm::vec4>& BoneWeights() const { return _boneWeights; }
    const std::vector<glm::mat4>& Bindposes() const { return _bindposes; }
    bool IsSkinned() const { return !_boneWeights.empty(); }
    // Sets the skin; logs an error and keeps the old one when the lengths do not match the
    // vertices or an index is not a bone of `bindposes`. SetGeometry clears it.
    bool SetSkin(std::vector<glm::vec4> indices, std::vector<glm::vec4> weights, std::vector<glm::mat4> bindposes);
    // Triangle list, three indices per triangle, each < VertexCount().
    const std::vector<uint32_t>& Triangles() const { return _triangles; }
    int VertexCount() const { return static_cast<int>(_vertices.size()); }
    int TriangleCount() const { return static_cast<int>(_triangles.size() / 3); }

    // Replaces the geometry. Logs an error and keeps the old data when the streams disagree in
    // length, the index count is not a multiple of 3, or an index is out of range.
    bool SetGeometry(std::vector<glm::vec3> vertices, std::vector<glm::vec3> normals,
                     std::vector<glm::vec2> uv, std::vector<uint32_t> triangles);
    // Sets the vertex colours (empty: none). Logs an error and keeps the old ones when the length
    // differs from the vertices'. SetGeometry clears them.
    bool SetColors(std::vector<glm::vec4> colors);
    // Computes smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Box around the vertices (local space); updated by SetGeometry.
    const Bounds& GetBounds() const { return _bounds; }

    // Changes each time the geometry changes (the renderer re-uploads on a new value).
    uint32_t Version() const { return _version; }

private:
    void RecalculateBounds();
    // Brings MemoryOwner::MeshesCpu up to date with the streams' sizes.
    void Account();

    std::string _name;
    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uv;
    std::vector<glm::vec4> _colors;
    std::vector<glm::vec4> _boneIndices, _boneWeights;
    std::vector<glm::mat4> _bindposes;
    std::vector<uint32_t> _triangles;
    Bounds _bounds;
    uint32_t _version = 0;
    int64_t _tallied = 0;
};

}  // namespace engine
