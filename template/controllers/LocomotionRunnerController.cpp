/*
 * Converts finger travel into a steering value between 0 and 1, hands it to the Animator, and
 * corrects the object's position and heading when they leave their limits. Finger events set
 * _isTouching and, while a finger is held, _horizontalValue; Update takes over that value once
 * nothing touches. The heading captured in Start is the reference for both straightening and the
 * rotation clamp, so Start has to run before either means anything.
 */
#include "template/controllers/LocomotionRunnerController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Finger.h"
#include "engine/input/TouchInput.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Animator.h"

namespace TamberTemplate::Controllers {

namespace {

// Returns the target itself once it is within maxDelta, so the value never overshoots and lands on
// it exactly; the snap to the initial heading in Update relies on this.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}

// Signed degrees from `from` to `to` about `axis` (positive when from x to points along axis).
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float lf = glm::length(from), lt = glm::length(to);
    // Written as negated comparisons so that NaN lengths are caught along with zero ones; both
    // give an angle of 0.
    if (!(lf > 1e-6f) || !(lt > 1e-6f)) return 0.0f;
    // Rounding can push the cosine slightly past 1, for which acos would return NaN.
    const float c = std::clamp(glm::dot(from, to) / (lf * lt), -1.0f, 1.0f);
    const float unsignedAngle = glm::degrees(std::acos(c));
    return glm::dot(glm::cross(from, to), axis) < 0.0f ? -unsignedAngle : unsignedAngle;
}

}  // namespace

void LocomotionRunnerController::Describe(engine::TypeBuilder<LocomotionRunnerController>& t) {
    t.Field("speedParameter", &LocomotionRunnerController::speedParameter);
    t.Field("horizontalParameter", &LocomotionRunnerController::horizontalParameter);
    t.Field("movementSpeed", &LocomotionRunnerController::movementSpeed);
    t.Field("maxHorizontalInputClamp", &LocomotionRunnerController::maxHorizontalInputClamp);
    t.Field("horizontalDeceleration", &LocomotionRunnerController::horizontalDeceleration);
    t.Field("clampHorizontalAlignment", &LocomotionRunnerController::clampHorizontalAlignment);
    t.Field("movementRange", &LocomotionRunnerController::movementRange);
    t.Field("clampRotation", &LocomotionRunnerController::clampRotation);
    t.Field("maxRotation", &LocomotionRunnerController::maxRotation);
    t.Field("straightenToInitialRotation", &LocomotionRunnerController::straightenToInitialRotation);
    t.Field("straightenDecreaseStartAngle", &LocomotionRunnerController::straightenDecreaseStartAngle);
    t.Field("straightenSpeed", &LocomotionRunnerController::straightenSpeed);
}

void LocomotionRunnerController::Start() {
    // The listeners are lambdas, so their ids are kept for OnDestroy to remove them; 0 stands for
    // not listening.
    _fingerListener =
        engine::TouchInput::OnFingerUpdate().Add([this](engine::Finger* f) { HandleFingerUpdate(f); });
    // A finger held while the gate closes never sends its release: let it go now.
    _closedListener = engine::TouchInput::OnTouchClosed().Add([this] { _isTouching = false; });
    _animator = GetComponent<engine::Animator>();
    if (!_animator)
        engine::Log::Error(gameObject()->Name() +
                           ": LocomotionRunnerController needs an Animator on the same object to steer");
    _initialForward = transform()->Forward();
}

void LocomotionRunnerController::OnDestroy() {
    if (_fingerListener) engine::TouchInput::OnFingerUpdate().Remove(_fingerListener);
    _fingerListener = 0;
    if (_closedListener) engine::TouchInput::OnTouchClosed().Remove(_closedListener);
    _closedListener = 0;
}

void LocomotionRunnerController::WriteHorizontal() {
    if (engine::Animator* animator = _animator.Get())
        animator->SetFloat(horizontalParameter, _horizontalValue);
}

// The axis points down to make right turns positive: facing +x with an initial heading of +z, the
// cross product is (0, -1, 0) and the result is +90.
float LocomotionRunnerController::AngleToInitialHeading() const {
    return SignedAngle(transform()->Forward(), _initialForward, glm::vec3(0.0f, -1.0f, 0.0f));
}

// Replaces the whole rotation, so any tilt the character had is lost. The yaw is applied about
// world up after the look rotation, and a positive one turns to the right, the same sign as
// AngleToInitialHeading. The initial heading must be neither zero nor vertical, or the look
// rotation is undefined.
void LocomotionRunnerController::LookAlongInitialForward(float extraYawDegrees) {
    const glm::quat look = glm::quatLookAtLH(glm::normalize(_initialForward), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat yaw = glm::angleAxis(glm::radians(extraYawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    transform()->SetRotation(yaw * look);
}

void LocomotionRunnerController::HandleFingerUpdate(engine::Finger* finger) {
    if (!finger) return;
    if (finger->IsUp()) {
        _isTouching = false;
    } else if (finger->IsDown()) {
        _isTouching = true;
    } else {
        // The absolute value accepts a negative setting, and the lower bound keeps the division
        // below from dividing by zero.
        const float range = std::max(std::abs(maxHorizontalInputClamp), 1e-3f);
        const float d =
            std::clamp(finger->ScreenPosition().x - finger->StartScreenPosition().x, -range, range);
        _horizontalValue = std::clamp((d + range) / (2.0f * range), 0.0f, 1.0f);
        WriteHorizontal();
    }
}

void LocomotionRunnerController::Update() {
    const float dt = Engine().Time().deltaTime;
    if (engine::Animator* animator = _animator.Get()) animator->SetFloat(speedParameter, movementSpeed);

    if (!_isTouching) {
        const glm::vec3 forward = transform()->Forward();
        if (straightenToInitialRotation && forward != _initialForward) {
            const float angle = AngleToInitialHeading();
            // Steers against the turn: 20 degrees to the right, with a start angle of 10, aims at
            // 0 (full left), while 5 degrees aims at 0.5. At a straightenSpeed of 1 and a frame of
            // 0.02 seconds the steering changes by at most 0.02.
            const float target =
                std::abs(angle) < straightenDecreaseStartAngle ? 0.5f : (angle > 0.0f ? 0.0f : 1.0f);
            _horizontalValue = MoveTowards(_horizontalValue, target, straightenSpeed * dt);
            WriteHorizontal();
            // Neutral steering no longer turns the character, so the last few degrees are removed
            // by setting the heading directly.
            if (std::abs(_horizontalValue - 0.5f) <= std::numeric_limits<float>::epsilon())
                LookAlongInitialForward(0.0f);
        } else {
            _horizontalValue = MoveTowards(_horizontalValue, 0.5f, horizontalDeceleration * dt);
            WriteHorizontal();
        }
    }

    // Both limits are applied last and also while a finger is held. With a movementRange of 500,
    // an x of 260 becomes 250; y and z are kept.
    if (clampHorizontalAlignment) {
        glm::vec3 p = transform()->Position();
        const float half = movementRange * 0.5f;
        if (p.x > half || p.x < -half) {
            p.x = std::copysign(half, p.x);
            transform()->SetPosition(p);
        }
    }
    if (clampRotation) {
        const float angle = AngleToInitialHeading();
        // The sign is carried over so the character stays turned to the same side: at a maximum of
        // 45, an angle of -60 becomes -45.
        if (std::abs(angle) > maxRotation) LookAlongInitialForward(std::copysign(maxRotation, angle));
    }
}

NESTWORK_REGISTER(r.Component<LocomotionRunnerController>());

}  // namespace TamberTemplate::Controllers
