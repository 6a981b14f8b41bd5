#pragma once
// TargetFollower: makes its object copy the world position and / or rotation of a target, every
// frame (Update), optionally per axis, with the offset it had at creation, and smoothed.
//
// Position: each axis whose followPos flag is set takes the target's value (+ the creation-time
// offset with followPositionWithOffset); with followPositionWithLerp the object moves a fraction
// t = deltaTime x followPositionLerpSpeed (clamped to 0..1) of the way there.
// Rotation: the target's world rotation, or with followRotationWithLerp a normalised linear
// interpolation towards it by t = deltaTime x followRotationLerpSpeed (clamped to 0..1).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Controllers {

class TargetFollower : public engine::Component {
public:
    engine::Ref<engine::Transform> target;  // the object followed (none: nothing moves)
    bool followPosition = false;
    bool followPositionWithOffset = false;  // keep the creation-time offset to the target
    bool followPositionWithLerp = false;
    bool followPosX = true;
    bool followPosY = true;
    bool followPosZ = true;
    glm::vec3 followPositionOffset{0.0f};  // own world position - target's, at creation
    float followPositionLerpSpeed = 0.0f;  // per second
    bool followRotation = false;
    bool followRotationWithLerp = false;
    float followRotationLerpSpeed = 0.0f;  // per second

    static void Describe(engine::TypeBuilder<TargetFollower>& t);

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace TamberTemplate::Controllers
