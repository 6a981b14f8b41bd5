#pragma once
// Ray: a half-line in world space, as produced by Camera::ScreenPointToRay and consumed by
// ray casts (picking).
#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};                 // world position where the ray starts
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length when made by the engine

    // The point `distance` world units along the ray.
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
