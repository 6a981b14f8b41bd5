#pragma once
// WorldBounds: the world-space axis-aligned box around a collider, as the automatic player
// reads the scene (yard paths, rooms, obstacles, product footprints).
#include <glm/glm.hpp>

namespace engine {
class Collider;
}

namespace Nestwork::Autoplay {

struct WorldBounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    // The box around the collider's shape as placed now (rotation and lossy scale applied).
    static WorldBounds Of(const engine::Collider& collider);

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 HalfSize() const { return (max - min) * 0.5f; }
    // Overlap on the floor (x and z), each box grown by margin on every side.
    bool OverlapsOnFloor(const WorldBounds& other, float margin = 0.0f) const;
    // This box lies inside other on the floor with at least margin to spare on every side.
    bool InsideOnFloor(const WorldBounds& other, float margin = 0.0f) const;
};

}  // namespace Nestwork::Autoplay
