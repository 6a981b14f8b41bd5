/*
 * Places a virtual camera's own transform from its targets and reports the result as a pose, and
 * keeps the component registered with the camera system while it is enabled.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

void VirtualCamera::UpdatePlacement() {
    Transform* t = transform();
    // Body goes before aim because LookAt turns from the position set here: with the target at the
    // origin and the default offset, the aim is taken from (0, 0, -10).
    if (Transform* target = bodyMode == VirtualCameraBodyMode::FollowOffset ? follow.Get() : nullptr)
        t->SetPosition(target->Position() + body.followOffset);
    if (Transform* target = aimMode == VirtualCameraAimMode::LookAt ? lookAt.Get() : nullptr)
        t->LookAt(target->Position() + aim.trackedObjectOffset);  // keeps the rotation when at the point
}

CameraPose VirtualCamera::Pose(float baseFieldOfView) const {
    const Transform* t = transform();
    return CameraPose{t->Position(), t->Rotation(), overrideFieldOfView ? fieldOfView : baseFieldOfView};
}

void VirtualCamera::OnEnable() {
    enableSerial_ = Engine().GetSystem<CameraSystem>().AddVirtualCamera(this);
}

void VirtualCamera::OnDisable() {
    Engine().GetSystem<CameraSystem>().RemoveVirtualCamera(this);
}

}  // namespace engine
