#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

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
    const CameraPose authored{t->Position(), t->Rotation(), overrideFieldOfView ? fieldOfView : baseFieldOfView};
    if (fit.mode == VirtualCameraFitMode::None) return authored;
    const engine::Screen& screen = Engine().Screen();
    if (screen.width <= 0 || screen.height <= 0) return authored;
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const SafeAreaInsets& in = screen.safeAreaInsets;
    return FitPose(authored, w / h, glm::vec4(in.left / w, in.right / w, in.bottom / h, in.top / h));
}

std::array<glm::vec3, 8> VirtualCamera::FitCorners() const {
    glm::vec3 origin(0.0f);
    if (const Transform* target = lookAt.Get())
        origin = target->Position();
    else if (const Transform* target = follow.Get())
        origin = target->Position();
    const glm::vec3 centre = origin + fit.centre, half = glm::abs(fit.size) * 0.5f;
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[static_cast<size_t>(i)] =
            centre + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    return corners;
}

CameraPose VirtualCamera::FitPose(CameraPose pose, float aspect, glm::vec4 insets) const {
    if (fit.mode == VirtualCameraFitMode::None || !(aspect > 0.0f)) return pose;
    // What is left of the viewport on each side of its centre, in normalised device units
    // (1 = the edge): 1 - 2 x (padding + inset), kept above a sliver so bad data cannot divide by 0.
    auto room = [&](float padding, float inset) {
        return std::max(0.1f, 1.0f - 2.0f * (std::clamp(padding, 0.0f, 0.45f) + std::max(inset, 0.0f)));
    };
    const float left = room(fit.padding.x, insets.x), right = room(fit.padding.y, insets.y);
    const float bottom = room(fit.padding.z, insets.z), top = room(fit.padding.w, insets.w);
    const glm::vec3 rightAxis = pose.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 upAxis = pose.rotation * glm::vec3(0, 1, 0);
    const glm::vec3 forward = pose.rotation * glm::vec3(0, 0, 1);
    const float tanHalf = std::tan(glm::radians(std::clamp(pose.fieldOfView, 1.0f, 179.0f)) * 0.5f);

    // Each corner at (x, y) across and z in front of the camera lands at x / (z tanHalf aspect)
    // across the viewport, which must stay within [-left, right] (and y within [-bottom, top]).
    float neededTan = tanHalf, neededPullBack = 0.0f;
    const std::array<glm::vec3, 8> corners = FitCorners();
    std::array<glm::vec3, 8> local{};  // the corners in the view's axes
    for (size_t i = 0; i < corners.size(); ++i) {
        const glm::vec3 d = corners[i] - pose.position;
        const float x = glm::dot(d, rightAxis), y = glm::dot(d, upAxis), z = glm::dot(d, forward);
        local[i] = {x, y, z};
        const float spanX = x >= 0.0f ? x / right : -x / left;    // across, per unit of room
        const float spanY = y >= 0.0f ? y / top : -y / bottom;
        if (z > 1e-4f) neededTan = std::max({neededTan, spanX / (z * aspect), spanY / z});
        neededPullBack = std::max({neededPullBack, spanX / (tanHalf * aspect) - z, spanY / tanHalf - z});
    }
    if (fit.mode == VirtualCameraFitMode::WidenFieldOfView) {
        const float widened = glm::degrees(2.0f * std::atan(neededTan));
        pose.fieldOfView = std::max(pose.fieldOfView, std::min(widened, std::max(fit.maxFieldOfView, pose.fieldOfView)));
        return pose;
    }
    const float maxBack = std::max(fit.maxPullBack, 0.0f);
    float back = std::clamp(neededPullBack, 0.0f, maxBack);
    if (fit.align == VirtualCameraFitAlign::Aim) {
        pose.position -= forward * back;
        return pose;
    }
    // Sliding the view by `lift` along its up axis moves every corner by -lift vertically. At a
    // pull-back b, the lifts that keep every corner inside the rows of the viewport left free run
    // from the highest (y - top T (z + b)) to the lowest (y + bottom T (z + b)); the view may come
    // as close as the b where that range is still open and every corner fits across.
    auto lifts = [&](float b, float& lowest, float& highest) {
        lowest = -1e30f;
        highest = 1e30f;
        bool across = true;
        for (const glm::vec3& c : local) {
            const float depth = c.z + b;
            if (depth <= 1e-4f) return false;
            const float spanX = c.x >= 0.0f ? c.x / right : -c.x / left;
            across = across && spanX <= tanHalf * aspect * depth * (1.0f + 1e-5f);
            lowest = std::max(lowest, c.y - top * tanHalf * depth);
            highest = std::min(highest, c.y + bottom * tanHalf * depth);
        }
        return across && lowest <= highest + 1e-5f;
    };
    float lowest = 0.0f, highest = 0.0f;
    if (lifts(0.0f, lowest, highest)) {
        back = 0.0f;
    } else if (lifts(back, lowest, highest)) {
        float closeEnough = 0.0f;  // not enough; `back` is
        for (int i = 0; i < 40; ++i) {
            const float mid = 0.5f * (closeEnough + back);
            float lo = 0.0f, hi = 0.0f;
            if (lifts(mid, lo, hi))
                back = mid;
            else
                closeEnough = mid;
        }
        lifts(back, lowest, highest);
    } else {
        // Even the farthest pull-back allowed leaves the box too tall: keep it centred on the aim.
        pose.position -= forward * back;
        return pose;
    }
    const float lift = fit.align == VirtualCameraFitAlign::Top ? lowest : highest;
    pose.position += upAxis * lift - forward * back;
    return pose;
}

void VirtualCamera::OnEnable() {
    _enableSerial = Engine().GetSystem<CameraSystem>().AddVirtualCamera(this);
}

void VirtualCamera::OnDisable() {
    Engine().GetSystem<CameraSystem>().RemoveVirtualCamera(this);
}

}  // namespace engine
