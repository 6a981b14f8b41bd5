/*
 * Makes an object copy its target's position, rotation or both every frame, directly or by easing.
 * Awake measures the starting offset, and Update builds a goal from the target's current pose and
 * moves the object all or part of the way there. With no target, Update changes nothing.
 */
#include "template/controllers/TargetFollower.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Controllers {

void TargetFollower::Describe(engine::TypeBuilder<TargetFollower>& t) {
    t.Field("target", &TargetFollower::target);
    t.Field("followPosition", &TargetFollower::followPosition);
    t.Field("followPositionWithOffset", &TargetFollower::followPositionWithOffset);
    t.Field("followPositionWithLerp", &TargetFollower::followPositionWithLerp);
    t.Field("followPosX", &TargetFollower::followPosX);
    t.Field("followPosY", &TargetFollower::followPosY);
    t.Field("followPosZ", &TargetFollower::followPosZ);
    t.Field("followPositionOffset", &TargetFollower::followPositionOffset);
    t.Field("followPositionLerpSpeed", &TargetFollower::followPositionLerpSpeed);
    t.Field("followRotation", &TargetFollower::followRotation);
    t.Field("followRotationWithLerp", &TargetFollower::followRotationWithLerp);
    t.Field("followRotationLerpSpeed", &TargetFollower::followRotationLerpSpeed);
}

// A target present at this point replaces the value of followPositionOffset with the current
// distance; without one the field keeps its value, also for a target assigned later.
void TargetFollower::Awake() {
    if (engine::Transform* followed = target.Get())
        followPositionOffset = transform()->Position() - followed->Position();
}

void TargetFollower::Update() {
    engine::Transform* followed = target.Get();
    if (!followed) return;
    engine::Transform* self = transform();
    const float dt = Engine().Time().deltaTime;

    if (followPosition) {
        const glm::vec3 own = self->Position();
        const glm::vec3 goal = followed->Position();
        const bool axes[3] = {followPosX, followPosY, followPosZ};
        glm::vec3 p = own;
        for (int i = 0; i < 3; ++i) {
            // An axis that is switched off keeps the object's own coordinate, and easing leaves it
            // alone too because p equals own there.
            if (!axes[i]) continue;
            p[i] = goal[i];
            if (followPositionWithOffset) p[i] += followPositionOffset[i];
        }
        // Covers a fraction of the remaining distance: 0.1 seconds at speed 5 gives 0.5, half the
        // way. The clamp to 1 keeps a long frame from overshooting the goal.
        if (followPositionWithLerp)
            p = own + (p - own) * std::clamp(dt * followPositionLerpSpeed, 0.0f, 1.0f);
        self->SetPosition(p);
    }

    if (followRotation) {
        glm::quat q = followed->Rotation();
        if (followRotationWithLerp) {
            const float t = std::clamp(dt * followRotationLerpSpeed, 0.0f, 1.0f);
            glm::quat from = self->Rotation();
            // The shorter way round: q and -q are the same rotation.
            if (glm::dot(from, q) < 0.0f) q = -q;
            // A weighted sum of two unit quaternions is generally shorter than 1, so it is
            // normalised to be a valid rotation again.
            q = glm::normalize(from * (1.0f - t) + q * t);
        }
        self->SetRotation(q);
    }
}

NESTWORK_REGISTER(r.Component<TargetFollower>());

}  // namespace TamberTemplate::Controllers
