/*
 * Records debug shapes in the current engine's GizmoSystem, which the static Gizmos calls look up
 * through State each time. Without an engine, setters and draws do nothing and getters return
 * defaults. EndOfFrame hands the recording over as the last frame's list, and CollectFromScene
 * lets components add shapes of their own.
 */
#include "engine/render/Gizmos.h"

#include "engine/core/Component.h"

namespace engine {
namespace {
GizmoSystem* State() {
    engine::Engine* e = Engine::CurrentOrNull();
    return e ? &e->GetSystem<GizmoSystem>() : nullptr;
}
void Record(GizmoShape shape, const glm::vec3& a, const glm::vec3& b) {
    // Colour and matrix are copied into the command, so changing them later leaves shapes already
    // recorded as they were.
    if (GizmoSystem* s = State()) s->recording.push_back({shape, a, b, s->color, s->matrix});
}
// Static, because Recorded and LastFrame return it by reference.
const std::vector<GizmoCommand> NONE;
}  // namespace

Color Gizmos::GetColor() {
    GizmoSystem* s = State();
    return s ? s->color : Color::White();
}
void Gizmos::SetColor(const Color& color) {
    if (GizmoSystem* s = State()) s->color = color;
}
glm::mat4 Gizmos::GetMatrix() {
    GizmoSystem* s = State();
    return s ? s->matrix : glm::mat4(1.0f);
}
void Gizmos::SetMatrix(const glm::mat4& matrix) {
    if (GizmoSystem* s = State()) s->matrix = matrix;
}

void Gizmos::DrawWireCube(const glm::vec3& center, const glm::vec3& size) {
    Record(GizmoShape::WireCube, center, size);
}
void Gizmos::DrawCube(const glm::vec3& center, const glm::vec3& size) {
    Record(GizmoShape::Cube, center, size);
}
void Gizmos::DrawWireSphere(const glm::vec3& center, float radius) {
    Record(GizmoShape::WireSphere, center, glm::vec3(radius, 0, 0));
}
void Gizmos::DrawSphere(const glm::vec3& center, float radius) {
    Record(GizmoShape::Sphere, center, glm::vec3(radius, 0, 0));
}
void Gizmos::DrawLine(const glm::vec3& from, const glm::vec3& to) {
    Record(GizmoShape::Line, from, to);
}

const std::vector<GizmoCommand>& Gizmos::Recorded() {
    GizmoSystem* s = State();
    return s ? s->recording : NONE;
}
const std::vector<GizmoCommand>& Gizmos::LastFrame() {
    GizmoSystem* s = State();
    return s ? s->lastFrame : NONE;
}

void GizmoSystem::EndOfFrame() {
    // After the swap, recording holds the older frame's shapes, which the clear drops while the
    // vector's capacity is kept for reuse.
    lastFrame.swap(recording);
    recording.clear();
}

void GizmoSystem::CollectFromScene() {
    _engine.ForEachComponent(false, [](Component& c) {
        if (!c.IsActiveAndEnabled()) return true;
        // GizmoDrawer does not derive from Component, so this casts across to the interface and
        // yields null for components without it.
        if (auto* drawer = dynamic_cast<GizmoDrawer*>(&c)) drawer->OnDrawGizmos();
        return true;
    });
}

}  // namespace engine
