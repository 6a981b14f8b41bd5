/*
 * Groups draw items that differ only in their model matrix into instanced runs, and feeds those
 * matrices to the vertex shader from one buffer. Build decides the runs and their order, and
 * Upload then writes the matrices in that order, so it needs the same items. For each instanced
 * run, Bind points the mesh's vertex array at its matrices, DrawInstanced draws, and Unbind
 * restores the array for ordinary draws.
 */
#include "engine/render/gl/InstanceBatches.h"

#include <algorithm>
#include <functional>

#include "engine/render/MeshRenderer.h"

namespace engine::gl {
namespace {

// Items of one kind can share an instanced draw: everything but the model matrix is alike.
bool SameKind(const DrawItem& a, const DrawItem& b) {
    // A skinned object has joint matrices of its own: always drawn alone.
    if (a.renderer->Skin() || b.renderer->Skin()) return false;
    return a.mesh == b.mesh && a.material == b.material && a.queue == b.queue &&
           a.renderer->receiveShadows == b.renderer->receiveShadows &&
           a.renderer->castShadows == b.renderer->castShadows;
}

// Orders by the same fields that SameKind compares, which brings matching items side by side for
// Build's scan. A field added to one must be added to the other.
bool KindBefore(const DrawItem& a, const DrawItem& b) {
    // std::less gives a total order even for pointers to unrelated objects, which a plain < does
    // not promise.
    if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
    if (a.material != b.material) return std::less<const Material*>()(a.material, b.material);
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.renderer->receiveShadows != b.renderer->receiveShadows) return b.renderer->receiveShadows;
    return !a.renderer->castShadows && b.renderer->castShadows;
}

}  // namespace

InstanceBatches::~InstanceBatches() {
    // Needs the GL context to be current if a buffer was ever made.
    if (_buffer) glDeleteBuffers(1, &_buffer);
}

void InstanceBatches::Build(const std::vector<DrawItem>& items, size_t end) {
    const uint32_t n = static_cast<uint32_t>(std::min(end, items.size()));
    _byKind.resize(n);
    for (uint32_t i = 0; i < n; ++i) _byKind[i] = i;
    // Within a kind, queue order (nearest first), so each run keeps front to back.
    std::sort(_byKind.begin(), _byKind.end(), [&](uint32_t a, uint32_t b) {
        if (KindBefore(items[a], items[b])) return true;
        if (KindBefore(items[b], items[a])) return false;
        return a < b;
    });
    _kindOf.assign(n, 0);
    _kindSize.assign(n, 1);
    // Each stretch [s, e) of _byKind is one kind. For items A B A, with A sorting first, _byKind
    // is 0, 2, 1: items 0 and 2 get start 0 and size 2, item 1 gets start 2 and size 1.
    for (uint32_t s = 0; s < n;) {
        uint32_t e = s + 1;
        while (e < n && SameKind(items[_byKind[s]], items[_byKind[e]])) ++e;
        for (uint32_t k = s; k < e; ++k) {
            _kindOf[_byKind[k]] = s;
            _kindSize[_byKind[k]] = e - s;
        }
        s = e;
    }
    _placed.assign(n, 0);
    _order.clear();
    _runs.clear();
    uint32_t matrices = 0;
    // Walks the items in queue order and emits a whole group at its first member, so the later
    // members move forward to that place and are skipped when reached.
    for (uint32_t i = 0; i < n; ++i) {
        if (_placed[i]) continue;
        DrawRun run;
        run.first = static_cast<uint32_t>(_order.size());
        if (_kindSize[i] >= MIN_INSTANCES) {
            const uint32_t start = _kindOf[i];
            for (uint32_t k = start; k < start + _kindSize[i]; ++k) {
                _order.push_back(_byKind[k]);
                _placed[_byKind[k]] = 1;
            }
            run.count = _kindSize[i];
            run.instanced = true;
            // Counts matrices, not bytes, and only those of instanced runs: runs of 5, 1 and 4
            // items, the middle one drawn singly, put the last at offset 5. Upload must append in
            // this same order.
            run.matrixOffset = matrices;
            matrices += run.count;
        } else {
            _order.push_back(i);
            _placed[i] = 1;
            run.count = 1;
        }
        _runs.push_back(run);
    }
}

void InstanceBatches::Upload(const std::vector<DrawItem>& items) {
    _matrices.clear();
    for (const DrawRun& run : _runs)
        if (run.instanced)
            for (uint32_t k = run.first; k < run.first + run.count; ++k)
                _matrices.push_back(items[_order[k]].model);
    if (_matrices.empty()) return;
    if (!_buffer) glGenBuffers(1, &_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const size_t bytes = _matrices.size() * sizeof(glm::mat4);
    if (bytes > _bufferBytes) {
        // At least doubles, so a slowly growing scene seldom reallocates: with room for 10
        // matrices (640 bytes), needing 11 (704) allocates 1280.
        _bufferBytes = std::max(bytes, _bufferBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_bufferBytes), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _matrices.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void InstanceBatches::Bind(const DrawRun& run, const GpuMesh& mesh) const {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    const size_t base = static_cast<size_t>(run.matrixOffset) * sizeof(glm::mat4);
    // A mat4 attribute takes four consecutive vec4 slots, one per column. For matrixOffset 5 the
    // base is 5 * 64 = 320 bytes, and column 2 starts at 352.
    for (GLuint c = 0; c < 4; ++c) {
        const GLuint a = MODEL_ATTRIBUTE + c;
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<const void*>(base + c * sizeof(glm::vec4)));
        // Advances once per instance instead of once per vertex, so all vertices of a copy share
        // its matrix.
        glVertexAttribDivisor(a, 1);
    }
    // The attribute pointers have already recorded the buffer, so unbinding it does not affect
    // them.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void InstanceBatches::Unbind(const GpuMesh& mesh) const {
    glBindVertexArray(mesh.vao);
    // Enabled arrays belong to the mesh's vertex array object; left on, a later single draw of
    // this mesh would still fetch from the matrix buffer.
    for (GLuint c = 0; c < 4; ++c) glDisableVertexAttribArray(MODEL_ATTRIBUTE + c);
}

void InstanceBatches::DrawInstanced(const GpuMesh& mesh, uint32_t count, FrameState& frame) {
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    // Counts as one call however many copies it draws.
    ++frame.drawCalls;
}

}  // namespace engine::gl
