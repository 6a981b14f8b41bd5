#pragma once
// VirtualCamera: one authored view for the camera brain (CameraBrain) to show.
//
// A virtual camera does not render. Every Late phase (frame step 9, after LateUpdate) the camera
// system places each enabled virtual camera's own transform by its two stages:
//   body  FollowOffset: position = follow target's world position + body.followOffset (a world
//         space offset); with no follow target, or bodyMode DoNothing, the position is kept.
//   aim   LookAt: rotation turns Forward() towards the look-at target's world position +
//         aim.trackedObjectOffset (world up as the hint); with no look-at target, or aimMode
//         DoNothing, the rotation is kept.
// Then each brain makes the enabled virtual camera with the highest priority live (ties: the one
// enabled most recently) and blends its camera to it.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class VirtualCameraBodyMode { DoNothing = 0, FollowOffset = 1 };
enum class VirtualCameraAimMode { DoNothing = 0, LookAt = 1 };

// Body stage: where the view stands relative to the follow target.
struct VirtualCameraBody {
    glm::vec3 followOffset{0.0f, 0.0f, -10.0f};  // world units, world axes, from the follow target
    static void Describe(TypeBuilder<VirtualCameraBody>& t);
};

// Aim stage: what the view looks at relative to the look-at target.
struct VirtualCameraAim {
    glm::vec3 trackedObjectOffset{0.0f};  // world units, world axes, added to the look-at target
    static void Describe(TypeBuilder<VirtualCameraAim>& t);
};

// Placement and lens of a view: what a virtual camera asks for, or a brain's blended output.
struct CameraPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  // vertical, degrees
};

class VirtualCamera : public Component {
public:
    int priority = 10;      // higher wins; ties go to the most recently enabled
    Ref<Transform> follow;  // target of the body stage (none: keep position)
    Ref<Transform> lookAt;  // target of the aim stage (none: keep rotation)
    VirtualCameraBodyMode bodyMode = VirtualCameraBodyMode::FollowOffset;
    VirtualCameraBody body;
    VirtualCameraAimMode aimMode = VirtualCameraAimMode::LookAt;
    VirtualCameraAim aim;
    bool overrideFieldOfView = false;  // true: the live view uses fieldOfView below
    float fieldOfView = 60.0f;         // vertical, degrees, when overrideFieldOfView

    // Targets (shortcuts for the fields; nullptr clears).
    Transform* Follow() const { return follow.Get(); }
    void SetFollow(Transform* target) { follow = target; }
    Transform* LookAt() const { return lookAt.Get(); }
    void SetLookAt(Transform* target) { lookAt = target; }
    int Priority() const { return priority; }
    void SetPriority(int value) { priority = value; }

    // The stages; nullptr when the stage's mode is DoNothing.
    VirtualCameraBody* GetBody() { return bodyMode == VirtualCameraBodyMode::FollowOffset ? &body : nullptr; }
    VirtualCameraAim* GetAim() { return aimMode == VirtualCameraAimMode::LookAt ? &aim : nullptr; }

    // Places this object's transform by the body and aim stages (the camera system calls it every
    // Late phase; call it yourself to see the result earlier).
    void UpdatePlacement();
    // The view this camera asks for now: its transform's placement and, when it overrides the
    // lens, its field of view (else `baseFieldOfView`).
    CameraPose Pose(float baseFieldOfView) const;

    // Order of the latest enable (larger: more recent); 0 before the first enable.
    uint64_t EnableSerial() const { return enableSerial_; }

    static void Describe(TypeBuilder<VirtualCamera>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t enableSerial_ = 0;
};

}  // namespace engine
