#pragma once
// CameraBrain: drives the camera on its object from the virtual cameras (VirtualCamera).
//
// Every Late phase (frame step 9, after the virtual cameras have been placed) the brain picks
// the enabled virtual camera with the highest priority (ties: the most recently enabled) and
// makes it live. The first live camera is cut to; a later change blends from what the camera
// showed at that moment (mid-blend included) to the new live view, which keeps moving during the
// blend: position and field of view interpolate, rotation slerps, with an ease in-out
// (smoothstep) over `defaultBlend` seconds of game time (real time with ignoreTimeScale).
// The frame on which the change is seen shows the old view; each later frame advances the blend
// by its delta time. With no enabled virtual camera the camera stays where it is.
// The brain writes its own transform's position and rotation, and the field of view of a Camera
// on the same object (if any).
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

template <class T>
class TypeBuilder;

class CameraBrain : public Component {
public:
    float defaultBlend = 2.0f;     // seconds of a blend between live cameras; <= 0: cut
    bool ignoreTimeScale = false;  // blend in real (unscaled) time

    // The live virtual camera, or nullptr when none has been chosen.
    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    // True while a blend towards the live camera is in progress.
    bool IsBlending() const { return _blending; }
    // Progress of the current blend in 0..1 (1 when not blending).
    float BlendProgress() const;
    // The pose the brain wrote last.
    const CameraPose& OutputPose() const { return _output; }

    // The next brain step shows the live camera as it is: a running blend ends, and a change of
    // live camera made before that step is cut to instead of blended (a new level behind a cover).
    void CutToLive() { _cutPending = true; }

    // One brain step with this frame's delta (the camera system calls it every Late phase).
    void ManualUpdate(float deltaTime);

    // The ease of blends: smoothstep 3t^2 - 2t^3 of t in 0..1 (clamped).
    static float EaseInOut(float t);

    static void Describe(TypeBuilder<CameraBrain>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    VirtualCamera* ChooseLive() const;
    void Apply(const CameraPose& pose);

    Ref<VirtualCamera> _live;
    bool _hasBase = false;
    bool _everLive = false;          // some virtual camera has been live (later changes blend)
    float _baseFieldOfView = 60.0f;  // the camera's own field of view when the brain took over
    bool _blending = false;
    bool _cutPending = false;  // CutToLive() was asked for
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
    CameraPose _blendFrom;
    CameraPose _output;
};

}  // namespace engine
