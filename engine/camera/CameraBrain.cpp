/*
 * Turns the enabled virtual cameras into one output pose per step. ManualUpdate compares
 * ChooseLive's pick with _live, starts, advances or ends a blend, and hands the result to Apply,
 * which stores and writes it. The start pose of a blend is frozen, while its target is asked for
 * afresh each step. OnEnable and OnDisable put the brain in and out of the camera system's list,
 * through which its steps arrive.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

float CameraBrain::EaseInOut(float t) {
    // The clamp keeps the curve from turning back outside 0..1. For example, t = 0.25 gives 0.0625
    // * 2.5 = 0.156, a slow start.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float CameraBrain::BlendProgress() const {
    if (!_blending || _blendDuration <= 0.0f) return 1.0f;
    return std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f);
}

VirtualCamera* CameraBrain::ChooseLive() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : Engine().GetSystem<CameraSystem>().VirtualCameras()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->EnableSerial() > best->EnableSerial()))
            best = c;
    }
    return best;
}

void CameraBrain::ManualUpdate(float deltaTime) {
    Camera* camera = GetComponent<Camera>();
    // Read once, before Apply first overwrites the Camera's field of view; a later read would feed
    // the brain's own output back in as the base.
    if (!_hasBase) {
        _baseFieldOfView = camera ? camera->fieldOfView : 60.0f;
        _hasBase = true;
    }
    VirtualCamera* best = ChooseLive();
    if (best != _live.Get()) {
        const bool firstLive = !_everLive;
        if (best && !firstLive && defaultBlend > 0.0f && !_cutPending) {
            // Blend from what the camera shows now, which may itself be a blend in progress.
            const Transform* t = transform();
            _blendFrom =
                CameraPose{t->Position(), t->Rotation(), camera ? camera->fieldOfView : _baseFieldOfView};
            _blending = true;
            _blendElapsed = 0.0f;
            _blendDuration = defaultBlend;
        } else {
            // Losing the last live camera also lands here. _everLive stays set, so the next camera
            // blends in from where the view was left.
            _blending = false;
        }
        if (best) _everLive = true;
        _live = best;
    } else if (_blending) {
        _blendElapsed += deltaTime;
        // Ending before the pose is computed makes this step show the target exactly.
        if (_blendElapsed >= _blendDuration) _blending = false;
    }
    // A requested cut stays pending while nothing is live, until there is a camera to cut to.
    if (best) {
        if (_cutPending) _blending = false;
        _cutPending = false;
    }
    if (!best) return;  // nothing live: the camera stays where it is

    const CameraPose target = best->Pose(_baseFieldOfView);
    CameraPose out = target;
    if (_blending) {
        const float w = EaseInOut(_blendElapsed / _blendDuration);
        out.position = glm::mix(_blendFrom.position, target.position, w);
        out.rotation = glm::normalize(glm::slerp(_blendFrom.rotation, target.rotation, w));
        out.fieldOfView = _blendFrom.fieldOfView + (target.fieldOfView - _blendFrom.fieldOfView) * w;
    }
    Apply(out);
}

void CameraBrain::Apply(const CameraPose& pose) {
    _output = pose;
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
