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
//
// Fit to the screen's shape (VirtualCameraFit): a view is authored at one aspect, and phones
// come from 9:21 to 3:4, and landscape. A view that declares a box that must stay on screen (the
// yard and the truck, the whole house) gets, in the pose it asks for (Pose(), so blends between
// views blend fitted poses), either a wider vertical field of view (WidenFieldOfView) or a
// position pulled back along its forward axis (PullBack) - just enough that every corner of the
// box lands inside the viewport less its padding and the screen's safe-area insets. Never the
// other way: a screen wider than needed keeps the authored lens and place (it shows more at the
// sides; nothing is stretched or zoomed in). The fit is computed each time the pose is asked for
// and never written to the transform, so it follows a resized screen at once.
#include <array>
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

enum class VirtualCameraFitMode { None = 0, WidenFieldOfView = 1, PullBack = 2 };
// Where a pulled-back view puts its box when the screen leaves room to spare above or below it:
// Aim keeps the authored aim at the screen's centre (the spare room falls where it falls); Top
// slides the view so the box's top touches its top padding (the spare room goes below, and what
// lies beyond the box's far side stays off screen); Bottom the other way. Top and Bottom also
// bring the view as close as the box allows once it may slide.
enum class VirtualCameraFitAlign { Aim = 0, Top = 1, Bottom = 2 };

// Fit stage: what the view must show at any screen shape.
struct VirtualCameraFit {
    VirtualCameraFitMode mode = VirtualCameraFitMode::None;
    // The box that must stay on screen: centre in world units from the look-at target's position
    // (from the follow target's without one; a world point without either), size in world units
    // along the world axes.
    glm::vec3 centre{0.0f};
    glm::vec3 size{0.0f};
    // Share of the viewport (0..0.45 each) kept clear of the box on each side, for the UI:
    // x left, y right, z bottom, w top.
    glm::vec4 padding{0.0f};
    float maxFieldOfView = 110.0f;  // degrees; WidenFieldOfView stops here
    float maxPullBack = 200.0f;     // world units; PullBack stops here
    VirtualCameraFitAlign align = VirtualCameraFitAlign::Aim;  // PullBack: where spare room goes
    static void Describe(TypeBuilder<VirtualCameraFit>& t);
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
    VirtualCameraFit fit;              // what must stay on screen at any aspect (mode None: nothing)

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
    // lens, its field of view (else `baseFieldOfView`), fitted to the engine's screen by `fit`.
    CameraPose Pose(float baseFieldOfView) const;
    // The eight world corners of the fit box (all at the centre when its size is zero), from the
    // targets' current positions. Meaningful whatever the fit mode.
    std::array<glm::vec3, 8> FitCorners() const;
    // `pose` changed as little as `fit` needs so the fit box shows on a screen of `aspect`
    // (width / height) with `insets` (viewport shares, as fit.padding) kept clear as well.
    CameraPose FitPose(CameraPose pose, float aspect, glm::vec4 insets = glm::vec4(0.0f)) const;

    // Order of the latest enable (larger: more recent); 0 before the first enable.
    uint64_t EnableSerial() const { return _enableSerial; }

    static void Describe(TypeBuilder<VirtualCamera>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _enableSerial = 0;
};

}  // namespace engine
