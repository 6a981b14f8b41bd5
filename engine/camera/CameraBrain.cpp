/*
 * Picks the live virtual camera and writes its pose, or a blend towards it, to the transform and
 * the Camera beside it. ManualUpdate is the whole step: it chooses, starts or advances a blend,
 * settles a requested cut, then mixes and applies. The blend state persists between steps, while
 * the target pose is read afresh each time.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

float CameraBrain::EaseInOut(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float CameraBrain::BlendProgress() const {
    if (!blending_ || blendDuration_ <= 0.0f) return 1.0f;
    return std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
}

VirtualCamera* CameraBrain::ChooseLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : Engine().GetSystem<CameraSystem>().VirtualCameras()) {
        if (!c->IsActiveAndEnabled()) continue;
        // Serials grow with each registration, so on equal priority the larger one is the later
        // enabled camera.
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->EnableSerial() > best->EnableSerial()))
            best = c;
    }
    return best;
}

void CameraBrain::ManualUpdate(float deltaTime) {
    Camera* camera = GetComponent<Camera>();
    if (!hasBase_) {
        // Taken once, before the first Apply overwrites the camera's field of view; read later, it
        // would be the brain's own output.
        baseFieldOfView_ = camera ? camera->fieldOfView : 60.0f;
        hasBase_ = true;
    }
    VirtualCamera* best = ChooseLive();
    if (best != live_.Get()) {
        const bool firstLive = !everLive_;
        if (best && !firstLive && defaultBlend > 0.0f && !cutPending_) {
            // Blend from what the camera shows now, which may itself be a blend in progress.
            const Transform* t = transform();
            blendFrom_ =
                CameraPose{t->Position(), t->Rotation(), camera ? camera->fieldOfView : baseFieldOfView_};
            blending_ = true;
            blendElapsed_ = 0.0f;
            // Copied so that editing defaultBlend does not disturb a running blend. It is above
            // zero here, which keeps the division below valid.
            blendDuration_ = defaultBlend;
        } else {
            blending_ = false;
        }
        if (best) everLive_ = true;
        // May become null. everLive_ stays set, so a camera chosen afterwards blends in from where
        // the view was left.
        live_ = best;
    } else if (blending_) {
        blendElapsed_ += deltaTime;
        if (blendElapsed_ >= blendDuration_) blending_ = false;
    }
    if (best) {
        // The request is used up only once a camera is live; until then it waits across steps.
        if (cutPending_) blending_ = false;
        cutPending_ = false;
    }
    if (!best) return;  // nothing live: the camera stays where it is

    const CameraPose target = best->Pose(baseFieldOfView_);
    CameraPose out = target;
    if (blending_) {
        // Half a second into a 2 second blend, t = 0.25 gives w = 0.0625 x 2.5, about 0.16.
        const float w = EaseInOut(blendElapsed_ / blendDuration_);
        out.position = glm::mix(blendFrom_.position, target.position, w);
        out.rotation = glm::normalize(glm::slerp(blendFrom_.rotation, target.rotation, w));
        out.fieldOfView = blendFrom_.fieldOfView + (target.fieldOfView - blendFrom_.fieldOfView) * w;
    }
    Apply(out);
}

void CameraBrain::Apply(const CameraPose& pose) {
    output_ = pose;
    transform()->SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

void CameraBrain::OnEnable() {
    Engine().GetSystem<CameraSystem>().AddBrain(this);
}

void CameraBrain::OnDisable() {
    Engine().GetSystem<CameraSystem>().RemoveBrain(this);
}

}  // namespace engine
