#pragma once
// InstanceBatches: the opaque meshes of a frame that share a mesh, a material and their
// renderers' shadow flags, gathered into runs drawn with one instanced draw call each (a crowd
// of a thousand followers of two meshes costs a few draws, not two thousand).
//
// Build groups the opaque items of the frame's draw queue; a group of at least MIN_INSTANCES
// items becomes one run, placed where its nearest member stands in the queue's front-to-back
// order, its members in that order too; every other item stays a run of its own. Upload writes
// the model matrices of every batched run into one buffer (once a frame), and Bind points the
// mesh program's per-instance attributes (locations 4 to 7: the model matrix) at a run's matrices
// on the mesh's vertex array; Unbind switches them off again. The storage is kept from frame to
// frame. Every call but Build needs the context current.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/GL.h"
#include "engine/render/gl/DrawQueue.h"
#include "engine/render/gl/ResourceCache.h"

namespace engine::gl {

// Items drawn together: Order()[first .. first + count) (count 1: one ordinary draw).
struct DrawRun {
    uint32_t first = 0;
    uint32_t count = 0;
    bool instanced = false;
    uint32_t matrixOffset = 0;  // index of the run's first matrix in the uploaded buffer
};

class InstanceBatches {
public:
    // Fewer items than this of one kind are drawn one by one.
    static constexpr uint32_t MIN_INSTANCES = 8;
    // The first vertex attribute of the per-instance model matrix (it takes four).
    static constexpr GLuint MODEL_ATTRIBUTE = 4;

    InstanceBatches() = default;
    ~InstanceBatches();
    InstanceBatches(const InstanceBatches&) = delete;
    InstanceBatches& operator=(const InstanceBatches&) = delete;

    // Groups items[0 .. end) (the opaque ones); the runs follow their order.
    void Build(const std::vector<DrawItem>& items, size_t end);
    const std::vector<DrawRun>& Runs() const { return _runs; }
    // Item indices, run by run.
    const std::vector<uint32_t>& Order() const { return _order; }
    // Writes the batched runs' model matrices into the instance buffer.
    void Upload(const std::vector<DrawItem>& items);
    // Points the per-instance attributes of mesh's vertex array at run's matrices.
    void Bind(const DrawRun& run, const GpuMesh& mesh) const;
    // Switches the per-instance attributes of mesh's vertex array off.
    void Unbind(const GpuMesh& mesh) const;
    // Draws `count` instances of mesh (Bind first) and counts one draw call.
    static void DrawInstanced(const GpuMesh& mesh, uint32_t count, FrameState& frame);

private:
    std::vector<uint32_t> _byKind;    // item indices sorted by kind, then by queue order
    std::vector<uint32_t> _kindOf;    // per item: the first index of its kind in _byKind
    std::vector<uint32_t> _kindSize;  // per item: how many items share its kind
    std::vector<uint8_t> _placed;     // per item: already in a run
    std::vector<uint32_t> _order;
    std::vector<DrawRun> _runs;
    std::vector<glm::mat4> _matrices;
    GLuint _buffer = 0;
    size_t _bufferBytes = 0;
};

}  // namespace engine::gl
