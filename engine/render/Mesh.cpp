/*
 * Holds a triangle mesh's data and keeps its streams consistent. SetGeometry, SetColors and
 * SetSkin check their input before moving any of it in, so a rejected call leaves the mesh as it
 * was. An accepted change updates the memory tally and raises _version, which makes the renderer
 * upload again. Geometry must be set first, because colours and skin are checked against its
 * vertex count.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/MemoryTally.h"

namespace engine {

Mesh::~Mesh() {
    MemoryTally::Add(MemoryOwner::MeshesCpu, -_tallied);
}

// Adds only the change since the last tally: with 288 bytes counted and 480 now held it adds 192,
// and a shrink adds a negative amount. It counts capacity, not size, because reserved memory is
// held too.
void Mesh::Account() {
    const int64_t bytes = static_cast<int64_t>(
        _vertices.capacity() * sizeof(glm::vec3) + _normals.capacity() * sizeof(glm::vec3) +
        _uv.capacity() * sizeof(glm::vec2) + _colors.capacity() * sizeof(glm::vec4) +
        (_boneIndices.capacity() + _boneWeights.capacity()) * sizeof(glm::vec4) +
        _bindposes.capacity() * sizeof(glm::mat4) +
        _triangles.capacity() * sizeof(uint32_t));
    MemoryTally::Add(MemoryOwner::MeshesCpu, bytes - _tallied);
    _tallied = bytes;
}

bool Mesh::SetGeometry(std::vector<glm::vec3> vertices, std::vector<glm::vec3> normals,
                       std::vector<glm::vec2> uv, std::vector<uint32_t> triangles) {
    const size_t n = vertices.size();
    if ((!normals.empty() && normals.size() != n) || (!uv.empty() && uv.size() != n)) {
        Log::Error(fmt::format("Mesh '{}': normals ({}) and uv ({}) must be empty or match the {} vertices",
                               _name, normals.size(), uv.size(), n));
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error(
            fmt::format("Mesh '{}': {} indices is not a whole number of triangles", _name, triangles.size()));
        return false;
    }
    // RecalculateNormals reads _vertices through these indices unchecked and relies on this test.
    // With no vertices, any index fails.
    for (uint32_t i : triangles) {
        if (i >= n) {
            Log::Error(fmt::format("Mesh '{}': index {} is out of range of the {} vertices", _name, i, n));
            return false;
        }
    }
    _vertices = std::move(vertices);
    _normals = std::move(normals);
    _uv = std::move(uv);
    // Colours and skin describe the old vertices one by one, so they are dropped even when the new
    // count is the same.
    _colors.clear();
    _colors.shrink_to_fit();
    _boneIndices.clear();
    _boneIndices.shrink_to_fit();
    _boneWeights.clear();
    _boneWeights.shrink_to_fit();
    _bindposes.clear();
    _triangles = std::move(triangles);
    Account();
    RecalculateBounds();
    ++_version;
    return true;
}

bool Mesh::SetColors(std::vector<glm::vec4> colors) {
    if (!colors.empty() && colors.size() != _vertices.size()) {
        Log::Error(fmt::format("Mesh '{}': {} colours must be none or match the {} vertices", _name, colors.size(),
                               _vertices.size()));
        return false;
    }
    _colors = std::move(colors);
    Account();
    ++_version;
    return true;
}

bool Mesh::SetSkin(std::vector<glm::vec4> indices, std::vector<glm::vec4> weights,
                   std::vector<glm::mat4> bindposes) {
    if (indices.size() != weights.size() || (!weights.empty() && weights.size() != _vertices.size())) {
        Log::Error(fmt::format("Mesh '{}': {} bone indices and {} weights must be none or match the {} vertices",
                               _name, indices.size(), weights.size(), _vertices.size()));
        return false;
    }
    // All four entries must name a real bone, even one with weight 0. The negated comparison also
    // rejects NaN.
    for (const glm::vec4& i : indices)
        for (int k = 0; k < 4; ++k)
            if (!(i[k] >= 0.0f) || i[k] >= static_cast<float>(bindposes.size())) {
                Log::Error(fmt::format("Mesh '{}': bone {} is not one of its {} bones", _name, i[k], bindposes.size()));
                return false;
            }
    _boneIndices = std::move(indices);
    _boneWeights = std::move(weights);
    _bindposes = std::move(bindposes);
    Account();
    ++_version;
    return true;
}

// Faces that share an index are smoothed together; separate vertices at the same position keep
// separate normals, which leaves a hard edge.
void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(_vertices.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        const uint32_t a = _triangles[t], b = _triangles[t + 1], c = _triangles[t + 2];
        // The unnormalised cross product weights each face by its area.
        const glm::vec3 n = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        // A vertex used by no triangle, or only by zero-area ones, sums to zero and would divide
        // by zero; it points up instead.
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    _normals = std::move(normals);
    Account();
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x from 1 to 5 gives centre 3
    // and extent 2.
    glm::vec3 lo = _vertices[0], hi = _vertices[0];
    for (const glm::vec3& v : _vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds.center = (lo + hi) * 0.5f;
    _bounds.extents = (hi - lo) * 0.5f;
}

}  // namespace engine
