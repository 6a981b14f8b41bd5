/*
 * Rebuilds the frame's list of meshes from the RenderSystem's renderers and sorts it for drawing.
 * FirstTransparent relies on that order, so it is valid only after Collect.
 */
#include "engine/render/gl/DrawQueue.h"

#include <algorithm>

#include "engine/assets/Material.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

namespace engine::gl {
namespace {

int QueueOf(const Material& m) {
    return m.renderQueue < 0 ? Material::QUEUE_GEOMETRY : m.renderQueue;
}

}  // namespace

void DrawQueue::Collect(RenderSystem& system, const FrameState& frame) {
    _items.clear();
    for (MeshRenderer* r : system.Renderers()) {
        Mesh* m = r->GetMesh();
        if (!m || m->TriangleCount() == 0) continue;
        Material* mat = r->DrawnMaterial();
        const glm::mat4& model = r->transform()->LocalToWorldMatrix();
        // Depth along the view, not straight-line distance: an object 10 ahead and 50 to the side
        // gets 10, and one behind the camera gets a negative value.
        const float dist = glm::dot(glm::vec3(model[3]) - frame.cameraPos, frame.cameraForward);
        _items.push_back({r, m, mat, model, QueueOf(*mat), dist});
    }
    std::stable_sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Both items share a queue here, so testing one is enough.
        if (a.queue > TRANSPARENT_QUEUE) return a.distance > b.distance;  // back to front
        return a.distance < b.distance;                                   // front to back
    });
}

// Queues ascend, so the first one above the limit splits the list: 2000, 2500, 3000 gives 2.
size_t DrawQueue::FirstTransparent() const {
    size_t i = 0;
    while (i < _items.size() && _items[i].queue <= TRANSPARENT_QUEUE) ++i;
    return i;
}

}  // namespace engine::gl
