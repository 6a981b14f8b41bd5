/*
 * Describes the camera components, their settings records and their enums to the reflection
 * system. Each Describe pairs name strings with member pointers, and RegisterCameraTypes enters
 * the types themselves in the registry. The strings are separate from the C++ identifiers, so
 * renaming a member does not change its described name.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize);
}

void VirtualCameraBody::Describe(TypeBuilder<VirtualCameraBody>& t) {
    t.Field("followOffset", &VirtualCameraBody::followOffset);
}

void VirtualCameraAim::Describe(TypeBuilder<VirtualCameraAim>& t) {
    t.Field("trackedObjectOffset", &VirtualCameraAim::trackedObjectOffset);
}

void VirtualCameraFit::Describe(TypeBuilder<VirtualCameraFit>& t) {
    t.Field("mode", &VirtualCameraFit::mode);
    t.Field("centre", &VirtualCameraFit::centre);
    t.Field("size", &VirtualCameraFit::size);
    // FitPose clamps each share to 0..0.45 and takes it off both halves of the view: 0.1 without
    // an inset leaves 1 - 2 * 0.1 = 0.8 of that side.
    t.Field("padding", &VirtualCameraFit::padding);
    // Read in WidenFieldOfView mode only, as maxPullBack and align matter only to PullBack.
    t.Field("maxFieldOfView", &VirtualCameraFit::maxFieldOfView);
    t.Field("maxPullBack", &VirtualCameraFit::maxPullBack);
    t.Field("align", &VirtualCameraFit::align);
}

// Covers the authored settings; _enableSerial is left out because OnEnable assigns it at run time.
void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::priority);
    t.Field("follow", &VirtualCamera::follow);
    t.Field("lookAt", &VirtualCamera::lookAt);
    t.Field("bodyMode", &VirtualCamera::bodyMode);
    t.Field("body", &VirtualCamera::body);
    t.Field("aimMode", &VirtualCamera::aimMode);
    t.Field("aim", &VirtualCamera::aim);
    t.Field("overrideFieldOfView", &VirtualCamera::overrideFieldOfView);
    t.Field("fieldOfView", &VirtualCamera::fieldOfView);
    t.Field("fit", &VirtualCamera::fit);
    // A new priority takes effect at the next brain step, since ChooseLive compares priorities
    // afresh each time.
    t.Method("SetPriority", &VirtualCamera::SetPriority);
}

// Only the two settings are described; the live camera and blend progress are run-time state that
// ManualUpdate builds up.
void CameraBrain::Describe(TypeBuilder<CameraBrain>& t) {
    t.Field("defaultBlend", &CameraBrain::defaultBlend);
    t.Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

void RegisterCameraTypes(TypeRegistry& r) {
    // The numbers repeat the enumerator values in VirtualCamera.h and must change with them, or a
    // name would select another mode.
    r.Enum<VirtualCameraBodyMode>("VirtualCameraBodyMode", {{"DoNothing", 0}, {"FollowOffset", 1}}, "engine");
    r.Enum<VirtualCameraAimMode>("VirtualCameraAimMode", {{"DoNothing", 0}, {"LookAt", 1}}, "engine");
    r.Enum<VirtualCameraFitMode>("VirtualCameraFitMode", {{"None", 0}, {"WidenFieldOfView", 1}, {"PullBack", 2}},
                                 "engine");
    r.Enum<VirtualCameraFitAlign>("VirtualCameraFitAlign", {{"Aim", 0}, {"Top", 1}, {"Bottom", 2}}, "engine");
    // Records come before VirtualCamera, which holds one of each as a field.
    r.Record<VirtualCameraFit>("VirtualCameraFit", "engine");
    r.Record<VirtualCameraBody>("VirtualCameraBody", "engine");
    r.Record<VirtualCameraAim>("VirtualCameraAim", "engine");
    r.Component<Camera>("Camera", "engine");
    r.Component<VirtualCamera>("VirtualCamera", "engine");
    r.Component<CameraBrain>("CameraBrain", "engine");
}

}  // namespace engine
