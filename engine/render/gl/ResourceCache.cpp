/*
 * Keeps GPU copies of meshes and textures and refreshes them when their source changes. Upload and
 * TextureId find an entry by the object's handle index and return it as it stands if generation
 * and version match; otherwise they fill the same GL objects again. Generation tells a new object
 * from an earlier one with the same index, version an edited object from its uploaded state. Sweep
 * drops entries whose object is gone, and MemoryTally follows each change in bytes. Create comes
 * first, as TextureId falls back on its white texture. GL calls, the destructor's included, need
 * the context current.
 */
#include "engine/render/gl/ResourceCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/LoadProfile.h"
#include "engine/core/MemoryTally.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/ShadowPass.h"
#include "engine/core/Format.h"

namespace engine::gl {
namespace {

// Uploads the mip levels below level 0 of an image of `channels` bytes a pixel (RGBA8 or R8), each
// the 2 x 2 box average of the one above (edges clamped on odd sizes); returns the bytes uploaded.
// Done on the CPU: a driver's glGenerateMipmap may build shaders for it first, which costs more
// than the averaging itself (about 90 ms under llvmpipe for a 1024 x 1024 font atlas at start-up).
int64_t UploadMipChain(const std::vector<uint8_t>& level0, int width, int height, int channels) {
    const GLint internal = channels == 1 ? GL_R8 : GL_RGBA8;
    const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    std::vector<uint8_t> above = level0, below;
    int w = width, h = height;
    int64_t bytes = 0;
    // Sizes halve, rounded down, until 1 x 1, the full chain GL asks of a mipmapped texture: 5 x 3
    // gives 2 x 1, then 1 x 1.
    for (int level = 1; w > 1 || h > 1; ++level) {
        const int bw = std::max(1, w / 2), bh = std::max(1, h / 2);
        below.assign(static_cast<size_t>(bw) * bh * channels, 0);
        for (int y = 0; y < bh; ++y) {
            // Once a side is 1, the clamp makes both samples the same: with h = 1, y0 and y1 are
            // both 0.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < bw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const uint8_t* a = &above[(static_cast<size_t>(y0) * w + x0) * channels];
                const uint8_t* b = &above[(static_cast<size_t>(y0) * w + x1) * channels];
                const uint8_t* c = &above[(static_cast<size_t>(y1) * w + x0) * channels];
                const uint8_t* d = &above[(static_cast<size_t>(y1) * w + x1) * channels];
                uint8_t* out = &below[(static_cast<size_t>(y) * bw + x) * channels];
                // The bytes are added as int, so four times 255 does not overflow, and the + 2
                // rounds to nearest: 10, 10, 11, 11 give 44 / 4 = 11, not 10.
                for (int k = 0; k < channels; ++k)
                    out[k] = static_cast<uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
        // Goes to the texture the caller has bound and relies on the caller's unpack alignment of
        // 1, as these rows are tightly packed.
        glTexImage2D(GL_TEXTURE_2D, level, internal, bw, bh, 0, format, GL_UNSIGNED_BYTE, below.data());
        bytes += static_cast<int64_t>(below.size());
        above.swap(below);
        w = bw;
        h = bh;
    }
    return bytes;
}

}  // namespace

void GpuMesh::Draw(FrameState& frame) const {
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    ++frame.drawCalls;
}

ResourceCache::~ResourceCache() {
    for (auto& [k, g] : _meshes) {
        MemoryTally::Add(MemoryOwner::MeshesGpu, -g.bytes);
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [k, t] : _textures) {
        MemoryTally::Add(MemoryOwner::TexturesGpu, -t.bytes);
        glDeleteTextures(1, &t.id);
    }
    const GLuint textures[] = {_whiteTexture, _dummyShadow};
    glDeleteTextures(2, textures);
}

void ResourceCache::Create() {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // 0xFFFF is the farthest depth 16 bits can hold, 1.0 once normalised.
    const uint16_t far = 0xFFFF;
    glGenTextures(1, &_dummyShadow);
    glBindTexture(GL_TEXTURE_2D, _dummyShadow);
    ShadowPass::DefineDepthTexture(1, 1, &far);
}

// The result points into the cache, so it must not be kept past a Sweep, which may erase the
// entry.
GpuMesh* ResourceCache::Upload(const Mesh& m) {
    GpuMesh& g = _meshes[m.HandleIndex()];
    if (g.vao && g.generation == m.HandleGeneration() && g.version == m.Version()) return &g;
    LoadTimer timer(LoadPhase::MeshUpload);
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.generation = m.HandleGeneration();
    g.version = m.Version();
    const auto& v = m.Vertices();
    const auto& n = m.Normals();
    const auto& uv = m.Uv();
    // Smoothed normals: summed by position (rounded to 1e-4 units), then normalised.
    std::map<std::tuple<int, int, int>, glm::vec3> byPosition;
    // Vertices at a hard edge share a place but not a normal. A cube corner with normals along x,
    // y and z sums to (1, 1, 1), about 0.577 each once normalised. Rounding joins positions that
    // nearly match: 0.5 and 0.50003 both give 5000.
    auto key = [](const glm::vec3& p) {
        return std::make_tuple(static_cast<int>(std::lround(p.x * 1e4f)),
                               static_cast<int>(std::lround(p.y * 1e4f)),
                               static_cast<int>(std::lround(p.z * 1e4f)));
    };
    for (size_t i = 0; i < v.size(); ++i) byPosition[key(v[i])] += i < n.size() ? n[i] : glm::vec3(0);
    const auto& colors = m.Colors();
    const auto& bones = m.BoneIndices();
    const auto& weights = m.BoneWeights();
    const bool skinned = !weights.empty() && bones.size() == weights.size();
    // + r, g, b, a; + four bone indices and four weights
    const size_t colorAt = 11, skinAt = colors.empty() ? 11 : 15;
    // The first 11 floats are position (3), normal (3), uv (2) and smoothed normal (3). With
    // colours and bones, colours start at 11, bone indices at 15 and weights at 19, making 23
    // floats a vertex.
    const size_t floats = skinAt + (skinned ? 8 : 0);
    std::vector<float> data;
    data.reserve(v.size() * floats);
    for (size_t i = 0; i < v.size(); ++i) {
        const glm::vec3 nn = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
        const glm::vec2 t = i < uv.size() ? uv[i] : glm::vec2(0);
        glm::vec3 s = byPosition[key(v[i])];
        // Opposite normals, as on a two-sided sheet, cancel to zero length, which cannot be
        // normalised; the vertex then keeps its own normal.
        s = glm::length(s) > 1e-6f ? glm::normalize(s) : nn;
        data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, t.x, t.y, s.x, s.y, s.z});
        // Normals and uvs may run short, but colours and bone data are read by vertex index with
        // no fallback: a mesh that has them needs one for each vertex.
        if (!colors.empty()) data.insert(data.end(), {colors[i].r, colors[i].g, colors[i].b, colors[i].a});
        if (skinned)
            data.insert(data.end(), {bones[i].x, bones[i].y, bones[i].z, bones[i].w, weights[i].x, weights[i].y,
                                     weights[i].z, weights[i].w});
    }
    // Bound before the buffers: the vertex array records the index buffer binding and, for each
    // attribute, the array buffer bound when its pointer is set.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.Triangles().size() * sizeof(uint32_t)),
                 m.Triangles().data(), GL_STATIC_DRAW);
    const GLsizei stride = static_cast<GLsizei>(floats * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    // Vertex colours (read by the mesh program's VERTEX_COLORS variant, MeshPass).
    if (!colors.empty()) {
        glEnableVertexAttribArray(COLOR_ATTRIBUTE);
        glVertexAttribPointer(COLOR_ATTRIBUTE, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(colorAt * sizeof(float)));
    } else {
        // A refilled vertex array may still have this attribute on from a version with colours,
        // with the stride and offset of the old layout. The bone attributes below are switched off
        // for the same reason.
        glDisableVertexAttribArray(COLOR_ATTRIBUTE);
    }
    if (skinned) {
        glEnableVertexAttribArray(BONE_INDEX_ATTRIBUTE);
        glVertexAttribPointer(BONE_INDEX_ATTRIBUTE, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(skinAt * sizeof(float)));
        glEnableVertexAttribArray(BONE_WEIGHT_ATTRIBUTE);
        glVertexAttribPointer(BONE_WEIGHT_ATTRIBUTE, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>((skinAt + 4) * sizeof(float)));
    } else {
        glDisableVertexAttribArray(BONE_INDEX_ATTRIBUTE);
        glDisableVertexAttribArray(BONE_WEIGHT_ATTRIBUTE);
    }
    // Unbound so that a later index buffer binding does not change this mesh.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.Triangles().size());
    const int64_t bytes =
        static_cast<int64_t>(data.size() * sizeof(float) + m.Triangles().size() * sizeof(uint32_t));
    // Adds the difference: a refill from 1000 to 1600 bytes counts 600.
    MemoryTally::Add(MemoryOwner::MeshesGpu, bytes - g.bytes);
    g.bytes = bytes;
    return &g;
}

GLuint ResourceCache::TextureId(const Texture* t) {
    if (!t || t->Width() <= 0 || t->Height() <= 0) return _whiteTexture;
    auto found = _textures.find(t->HandleIndex());
    if (found != _textures.end() && found->second.id && found->second.generation == t->HandleGeneration() &&
        found->second.version == t->Version())
        return found->second.id;
    LoadTimer timer(LoadPhase::TextureUpload);
    const std::vector<uint8_t>& pixels = t->Pixels();  // made again from its source if released
    const int w = t->Width(), h = t->Height(), channels = t->BytesPerPixel();
    const size_t rowBytes = static_cast<size_t>(w) * channels;
    // Returns before an entry is made or changed, so the next call tries again.
    if (pixels.size() != rowBytes * h) return _whiteTexture;  // its pixels are gone (logged)
    GpuTexture& g = _textures[t->HandleIndex()];
    if (!g.id) glGenTextures(1, &g.id);
    g.generation = t->HandleGeneration();
    g.version = t->Version();
    // Our uv has v = 0 at the bottom of the image; GL's first row is t = 0: upload bottom up.
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * rowBytes],
                    &pixels[static_cast<size_t>(h - 1 - y) * rowBytes], rowBytes);
    // The CPU copy goes once the GPU has the image (when the texture can make it again).
    t->ReleasePixels();
    // From here on pixels may refer to released storage; the upload and the byte count use
    // flipped.
    glBindTexture(GL_TEXTURE_2D, g.id);
    // By default GL expects rows padded to 4 bytes: an Alpha8 image 5 pixels wide would be read in
    // steps of 8 bytes instead of 5.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool alpha = t->Format() == TextureFormat::Alpha8;
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, w, h, 0, alpha ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, flipped.data());
    int64_t bytes = static_cast<int64_t>(flipped.size());
    const bool mips = t->filter == TextureFilter::Trilinear;
    if (mips) bytes += UploadMipChain(flipped, w, h, channels);
    MemoryTally::Add(MemoryOwner::TexturesGpu, bytes - g.bytes);
    g.bytes = bytes;
    const GLint mag = t->filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    // GL's default minifying filter reads mip levels, and with level 0 alone a texture larger than
    // 1 x 1 would be incomplete, so a mip filter is chosen just when the chain was uploaded.
    // Filter and wrap are applied here only, so a change to them shows at the next upload.
    const GLint min = t->filter == TextureFilter::Point ? GL_NEAREST
                      : mips                            ? GL_LINEAR_MIPMAP_LINEAR
                                                        : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    const GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.id;
}

// Null counts as not alpha. TextureId stores these textures as GL_R8, so their one channel is read
// from red.
bool ResourceCache::IsAlpha(const Texture* t) {
    return t && t->Format() == TextureFormat::Alpha8;
}

void ResourceCache::Sweep(int64_t frameCount) {
    // After a sweep at frame 300, frame 599 returns here and frame 600 sweeps again.
    if (frameCount - _lastSweepFrame < 300) return;
    _lastSweepFrame = frameCount;
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // Resolved with the stored generation, so an entry does not live on because a newer object
        // has its index.
        if (!Object::Resolve(it->first, it->second.generation)) {
            MemoryTally::Add(MemoryOwner::MeshesGpu, -it->second.bytes);
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (!Object::Resolve(it->first, it->second.generation)) {
            MemoryTally::Add(MemoryOwner::TexturesGpu, -it->second.bytes);
            glDeleteTextures(1, &it->second.id);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
