/*
 * Converts points between world, view, viewport and screen space, and keeps the list of enabled
 * cameras. The way to the screen goes through ViewMatrix and ProjectionMatrix; the way back undoes
 * the projection by hand in ViewportToViewSpace, so a change to one must be matched in the other.
 * Matrices are computed anew on each call from the transform, the public fields and the engine's
 * screen size, so nothing needs refreshing after a change.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Enabled cameras of one run, in enable order.
struct CameraRegistry {
    // Not owned: OnEnable adds the pointer and OnDisable must remove it before the camera goes
    // away.
    std::vector<Camera*> cameras;
};

// Null when no engine is current, which lets the static lookups answer "no camera" instead of
// failing.
CameraRegistry* RegistryOrNull() {
    engine::Engine* e = Engine::CurrentOrNull();
    return e ? &e->Storage<CameraRegistry>() : nullptr;
}

// GL view space has the camera looking down -Z; the transform's frame looks down +Z.
const glm::mat4 FLIP_Z = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));

}  // namespace

Camera* Camera::Main() {
    CameraRegistry* r = RegistryOrNull();
    if (!r) return nullptr;
    for (Camera* c : r->cameras)
        if (c->IsActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    if (CameraRegistry* r = RegistryOrNull())
        for (Camera* c : r->cameras)
            if (c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

void Camera::OnEnable() {
    Engine().Storage<CameraRegistry>().cameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(Engine().Storage<CameraRegistry>().cameras, this);
}

int Camera::PixelWidth() const {
    return Engine().Screen().width;
}
int Camera::PixelHeight() const {
    return Engine().Screen().height;
}

float Camera::Aspect() const {
    const engine::Screen& s = Engine().Screen();
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform* t = transform();
    const glm::mat4 placement =
        glm::translate(glm::mat4(1.0f), t->Position()) * glm::mat4_cast(t->Rotation());
    // The flip must come last: a point 5 units ahead leaves the inverse at z = 5 and becomes -5,
    // as GL expects.
    return FLIP_Z * glm::inverse(placement);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoRH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveRH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // A point in the camera's own plane has w = 0; keep the result finite.
    float w = clip.w;
    // Keeps the sign, so the point stays on its side of the camera plane. Orthographic w is 1 and
    // never gets here.
    if (std::abs(w) < 1e-12f) w = w < 0.0f ? -1e-12f : 1e-12f;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // Depth is taken from view space, not from clip z, because ViewportToViewSpace needs world
    // units to reverse this.
    return glm::vec3(ndc * 0.5f + 0.5f, -view.z);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// In perspective the half-height of the view grows with depth: at 60 degrees and depth 10 it is 10
// x tan(30) = 5.77, so viewport y = 1 gives view y = 5.77 and y = 0.5 gives 0. In orthographic
// mode depth changes only z.
glm::vec3 Camera::ViewportToViewSpace(const glm::vec3& viewport) const {
    const glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    const float depth = viewport.z;
    const float aspect = Aspect();
    if (orthographic) return {ndc.x * orthographicSize * aspect, ndc.y * orthographicSize, -depth};
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    return {ndc.x * depth * tanHalf * aspect, ndc.y * depth * tanHalf, -depth};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const glm::vec3 view = ViewportToViewSpace(viewport);
    // The view matrix holds only rotation, translation and a flip, so w stays 1 and needs no
    // divide.
    return glm::vec3(glm::inverse(ViewMatrix()) * glm::vec4(view, 1.0f));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    // At least 1, so a screen without size does not divide by zero.
    const float w = static_cast<float>(std::max(1, PixelWidth()));
    const float h = static_cast<float>(std::max(1, PixelHeight()));
    return {screen.x / w, screen.y / h, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()),
            viewport.z};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 v = ScreenToViewportPoint(glm::vec3(screen, 0.0f));
    return ViewportPointToRay(glm::vec2(v));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    Ray ray;
    ray.origin = ViewportToWorldPoint(glm::vec3(viewport, nearClipPlane));
    if (orthographic) {
        ray.direction = transform()->Forward();
    } else {
        // Any positive depth gives the same direction; at 0 the point would coincide with the
        // camera's position and leave nothing to normalize.
        const glm::vec3 far = ViewportToWorldPoint(glm::vec3(viewport, 1.0f));
        ray.direction = glm::normalize(far - transform()->Position());
    }
    return ray;
}

}  // namespace engine
