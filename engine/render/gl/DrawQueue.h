#pragma once
// DrawQueue: the meshes of one frame in the order they are drawn. Sorted by render queue (a
// material's -1 means the shader's queue, 2000); within a queue, opaque ones (queue <= 2500) go
// front to back and transparent ones back to front, by distance along the camera's forward axis.
// The sort is stable, so equal keys keep the RenderSystem's order.
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/gl/FrameState.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class RenderSystem;
}  // namespace engine

namespace engine::gl {

// One mesh to draw, with what its sort and its draw need.
struct DrawItem {
    MeshRenderer* renderer;
    Mesh* mesh;
    Material* material;
    glm::mat4 model;
    int queue;
    float distance;  // along the camera's forward axis
};

class DrawQueue {
public:
    // Queues above this one are transparent: blended, drawn after the outlines, cast no shadows.
    static constexpr int TRANSPARENT_QUEUE = 2500;

    // Collects every renderer of `system` with a mesh that has triangles, seen from the frame's
    // camera, and sorts them. The storage is kept from frame to frame.
    void Collect(RenderSystem& system, const FrameState& frame);
    const std::vector<DrawItem>& Items() const { return _items; }
    // The index of the first transparent item (Items().size() when there is none).
    size_t FirstTransparent() const;

private:
    std::vector<DrawItem> _items;
};

}  // namespace engine::gl
