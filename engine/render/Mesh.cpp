#include "engine/render/Mesh.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/MemoryTally.h"

namespace engine {

Mesh::~Mesh() {
    MemoryTally::Add(MemoryOwner::MeshesCpu, -tallied_);
}

void Mesh::Account() {
    const int64_t bytes = static_cast<int64_t>(
        vertices_.capacity() * sizeof(glm::vec3) + normals_.capacity() * sizeof(glm::vec3) +
        uv_.capacity() * sizeof(glm::vec2) + colors_.capacity() * sizeof(glm::vec4) +
        (boneIndices_.capacity() + boneWeights_.capacity()) * sizeof(glm::vec4) +
        bindposes_.capacity() * sizeof(glm::mat4) +
        triangles_.capacity() * sizeof(uint32_t));
    MemoryTally::Add(MemoryOwner::MeshesCpu, bytes - tallied_);
    tallied_ = bytes;
}

bool Mesh::SetGeometry(std::vector<glm::vec3> vertices, std::vector<glm::vec3> normals,
                       std::vector<glm::vec2> uv, std::vector<uint32_t> triangles) {
    const size_t n = vertices.size();
    if ((!normals.empty() && normals.size() != n) || (!uv.empty() && uv.size() != n)) {
        Log::Error(fmt::format("Mesh '{}': normals ({}) and uv ({}) must be empty or match the {} vertices",
                               name_, normals.size(), uv.size(), n));
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error(
            fmt::format("Mesh '{}': {} indices is not a whole number of triangles", name_, triangles.size()));
        return false;
    }
    for (uint32_t i : triangles) {
        if (i >= n) {
            Log::Error(fmt::format("Mesh '{}': index {} is out of range of the {} vertices", name_, i, n));
            return false;
        }
    }
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    uv_ = std::move(uv);
    colors_.clear();
    colors_.shrink_to_fit();
    boneIndices_.clear();
    boneIndices_.shrink_to_fit();
    boneWeights_.clear();
    boneWeights_.shrink_to_fit();
    bindposes_.clear();
    triangles_ = std::move(triangles);
    Account();
    RecalculateBounds();
    ++version_;
    return true;
}

bool Mesh::SetColors(std::vector<glm::vec4> colors) {
    if (!colors.empty() && colors.size() != vertices_.size()) {
        Log::Error(fmt::format("Mesh '{}': {} colours must be none or match the {} vertices", name_, colors.size(),
                               vertices_.size()));
        return false;
    }
    colors_ = std::move(colors);
    Account();
    ++version_;
    return true;
}

bool Mesh::SetSkin(std::vector<glm::vec4> indices, std::vector<glm::vec4> weights,
                   std::vector<glm::mat4> bindposes) {
    if (indices.size() != weights.size() || (!weights.empty() && weights.size() != vertices_.size())) {
        Log::Error(fmt::format("Mesh '{}': {} bone indices and {} weights must be none or match the {} vertices",
                               name_, indices.size(), weights.size(), vertices_.size()));
        return false;
    }
    for (const glm::vec4& i : indices)
        for (int k = 0; k < 4; ++k)
            if (!(i[k] >= 0.0f) || i[k] >= static_cast<float>(bindposes.size())) {
                Log::Error(fmt::format("Mesh '{}': bone {} is not one of its {} bones", name_, i[k], bindposes.size()));
                return false;
            }
    boneIndices_ = std::move(indices);
    boneWeights_ = std::move(weights);
    bindposes_ = std::move(bindposes);
    Account();
    ++version_;
    return true;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(vertices_.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // The unnormalised cross product weights each face by its area.
        const glm::vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    normals_ = std::move(normals);
    Account();
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    glm::vec3 lo = vertices_[0], hi = vertices_[0];
    for (const glm::vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

}  // namespace engine
