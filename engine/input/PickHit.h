#pragma once
// PickHit and PickFunction: the ray cast that finger picking uses (SelectByFinger).
//
// The input system's default picker is the physics world's closest-hit ray cast; tests and tools
// may install another with InputSystem::SetPicker.
#include <functional>
#include <glm/glm.hpp>

#include "engine/camera/Ray.h"

namespace engine {

class GameObject;

struct PickHit {
    GameObject* object = nullptr;  // the object of the collider hit
    glm::vec3 point{0.0f};         // world point of the hit
    float distance = 0.0f;         // world units along the ray
};

// Casts `ray` up to `maxDistance` world units against the layers of `layerMask` (bit per layer);
// fills `hit` with the closest hit and returns true, or returns false when nothing is hit.
using PickFunction = std::function<bool(const Ray& ray, float maxDistance, int layerMask, PickHit& hit)>;

}  // namespace engine
