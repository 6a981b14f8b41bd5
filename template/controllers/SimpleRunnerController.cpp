/*
 * Moves an object forward during a run and shifts it sideways by finger movement, through either
 * its transform or its Rigidbody. The per-step path is MoveForward then UpdateRotation; finger
 * events arrive separately through HandleFingerUpdate. Both add to CurrentPosition and hand the
 * result to MoveTo, which remembers body moves not yet visible in the transform, so new movement
 * code should use the same pair. Finger events also build up currentRotationAngle, which
 * UpdateRotation applies and then reduces.
 */
#include "template/controllers/SimpleRunnerController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Finger.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/managers/GameController.h"

namespace TamberTemplate::Controllers {

void SimpleRunnerController::Describe(engine::TypeBuilder<SimpleRunnerController>& t) {
    t.Field("movementRange", &SimpleRunnerController::movementRange);
    t.Field("sensitivity", &SimpleRunnerController::sensitivity);
    t.Field("movementSpace", &SimpleRunnerController::movementSpace);
    t.Field("updateMethod", &SimpleRunnerController::updateMethod);
    t.Field("rotationMethod", &SimpleRunnerController::rotationMethod);
    t.Field("clampMaxInput", &SimpleRunnerController::clampMaxInput);
    t.Field("movementSpeed", &SimpleRunnerController::movementSpeed);
    t.Field("maxInputDistance", &SimpleRunnerController::maxInputDistance);
    t.Field("maxRotationAngle", &SimpleRunnerController::maxRotationAngle);
    t.Field("rotationSensitivity", &SimpleRunnerController::rotationSensitivity);
    t.Field("rotationDeceleration", &SimpleRunnerController::rotationDeceleration);
    t.Field("currentRotationAngle", &SimpleRunnerController::currentRotationAngle);
    t.Method("Pause", &SimpleRunnerController::Pause);
    t.Method("Continue", &SimpleRunnerController::Continue);
}

glm::vec3 SimpleRunnerController::Forward() const {
    return movementSpace == engine::Space::Self ? _initialForward : glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 SimpleRunnerController::Right() const {
    // For a forward of +z this order of the cross product gives +x; swapping the operands would
    // mirror the steering.
    return movementSpace == engine::Space::Self ? glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), _initialForward)
                                                : glm::vec3(1.0f, 0.0f, 0.0f);
}

void SimpleRunnerController::Pause() {
    _paused = true;
}

void SimpleRunnerController::Continue() {
    _paused = false;
}

// Captures the creation pose before any movement. UpdateRotation starts from this rotation each
// time, so yaw does not accumulate from step to step.
void SimpleRunnerController::Awake() {
    _initialForward = transform()->Forward();
    _initialRotation = transform()->Rotation();
}

void SimpleRunnerController::Start() {
    _fingerListener =
        engine::TouchInput::OnFingerUpdate().Add([this](engine::Finger* f) { HandleFingerUpdate(f); });
    // The body is looked up only here. If updateMethod is changed to Physic later, _rigidbody
    // stays empty and MoveTo and UpdateRotation use the transform.
    if (updateMethod == UpdateMethods::Physic) {
        _rigidbody = GetComponent<engine::Rigidbody>();
        if (!_rigidbody)
            engine::Log::Error(
                gameObject()->Name() +
                ": SimpleRunnerController in Physic mode needs a Rigidbody on the same object; "
                "it moves its transform instead");
    }
    _gameController = Managers::GameController::Request();
}

void SimpleRunnerController::OnDestroy() {
    if (_fingerListener) engine::TouchInput::OnFingerUpdate().Remove(_fingerListener);
    _fingerListener = 0;
}

bool SimpleRunnerController::IsGameStarted() const {
    const Managers::GameController* game = _gameController.Get();
    // Without a GameController the run counts as not started, so the object neither moves nor
    // steers.
    return game && game->IsGameStarted();
}

float SimpleRunnerController::StepTime() const {
    const engine::Time& time = Engine().Time();
    return updateMethod == UpdateMethods::Physic ? time.fixedDeltaTime : time.deltaTime;
}

// Transform mode moves once a frame; Physic mode once a fixed step only, so the forward speed is
// movementSpeed per second whatever the frame rate, and nothing moves before the run starts.
void SimpleRunnerController::Update() {
    if (updateMethod == UpdateMethods::Physic || !IsGameStarted()) return;
    MoveForward();
    UpdateRotation();
}

void SimpleRunnerController::FixedUpdate() {
    if (updateMethod != UpdateMethods::Physic || !IsGameStarted()) return;
    MoveForward();
    UpdateRotation();
}

// A pending move counts for as long as the transform is still exactly where it was when the move
// was requested. Example: the transform is at x 0 and a finger asked for x 0.3; a forward move in
// the same step then starts from 0.3 instead of cancelling it. Once the transform has changed, the
// pending move is dropped, which is why this method is not const.
glm::vec3 SimpleRunnerController::CurrentPosition() {
    const glm::vec3 p = transform()->Position();
    if (_hasPendingMove) {
        // A body move asked for earlier has not reached the transform yet: build on it, so a
        // forward move and a sideways move in one step both count.
        if (p == _positionAtPendingMove) return _pendingMove;
        _hasPendingMove = false;
    }
    return p;
}

void SimpleRunnerController::MoveTo(const glm::vec3& position) {
    engine::Rigidbody* body = updateMethod == UpdateMethods::Physic ? _rigidbody.Get() : nullptr;
    if (!body) {
        transform()->SetPosition(position);
        return;
    }
    // Recorded along with the request, because CurrentPosition compares against it to tell whether
    // the body has moved yet.
    _positionAtPendingMove = transform()->Position();
    _pendingMove = position;
    _hasPendingMove = true;
    body->MovePosition(position);
}

void SimpleRunnerController::MoveForward() {
    if (_paused) return;
    // At speed 2 and a step of 0.02 seconds this adds 0.04 units along Forward().
    MoveTo(CurrentPosition() + Forward() * movementSpeed * StepTime());
}

void SimpleRunnerController::UpdateRotation() {
    if (rotationMethod != RotationMethods::Rotate) return;
    const glm::quat yaw = glm::angleAxis(glm::radians(currentRotationAngle), glm::vec3(0.0f, 1.0f, 0.0f));
    // Multiplying the yaw on the right applies it in the object's own frame; on the left it would
    // turn about world up.
    const glm::quat rotation = _initialRotation * yaw;  // about the object's own up axis
    engine::Rigidbody* body = updateMethod == UpdateMethods::Physic ? _rigidbody.Get() : nullptr;
    if (body)
        body->MoveRotation(rotation);
    else
        transform()->SetRotation(rotation);
    // The decay comes after the angle has been applied, so a new push is shown at full size first.
    // The max and min with 0 stop it from crossing to the other side: 0.01 degrees with a decay of
    // 0.02 ends at 0.
    const float back = rotationDeceleration * StepTime();
    if (currentRotationAngle > 0.0f)
        currentRotationAngle = std::max(0.0f, currentRotationAngle - back);
    else
        currentRotationAngle = std::min(0.0f, currentRotationAngle + back);
}

void SimpleRunnerController::HandleFingerUpdate(engine::Finger* finger) {
    if (!finger || !IsGameStarted()) return;
    float dx = finger->ScreenDelta().x;
    // Limits the size but keeps the direction: with maxInputDistance 100, -150 pixels becomes
    // -100.
    if (clampMaxInput && std::abs(dx) > maxInputDistance) dx = std::copysign(maxInputDistance, dx);

    const glm::vec3 p = CurrentPosition();
    const glm::vec3 r = Right();
    // Example: 30 pixels at sensitivity 1 in a frame of 1/60 second aims 0.5 units to the side.
    glm::vec3 aimed = p + r * dx * sensitivity * Engine().Time().deltaTime;
    float t = glm::dot(aimed, r);
    const float l = glm::dot(p, r);
    const float half = movementRange * 0.5f;
    // In World space with movementRange 2, moving from l = 0.8 to an aimed 1.3 sets t to 1. Taking
    // out r * l and adding r * t replaces just the sideways part, so forward progress is kept.
    if (t > half || t < -half) {
        t = std::copysign(half, t);
        aimed = p - r * l + r * t;
    }
    MoveTo(aimed);
    // Uses the clamped t, so in that example the yaw grows from 0.2 units of movement, and pushing
    // on against the lane edge adds nothing.
    currentRotationAngle += (t - l) * rotationSensitivity * StepTime();
    // The absolute values keep the lower bound below the upper one even when maxRotationAngle is
    // negative, as std::clamp requires.
    currentRotationAngle =
        std::clamp(currentRotationAngle, -std::abs(maxRotationAngle), std::abs(maxRotationAngle));
}

// The numbers have to match the enumerator values in the header, here and in the registration
// below.
NESTWORK_REGISTER(r.Enum<SimpleRunnerController::UpdateMethods>({{"Transform", 0}, {"Physic", 1}},
                                                                "SimpleRunnerController.UpdateMethods"));
NESTWORK_REGISTER(r.Enum<SimpleRunnerController::RotationMethods>({{"Disabled", 0}, {"Rotate", 1}},
                                                                  "SimpleRunnerController.RotationMethods"));
NESTWORK_REGISTER(r.Component<SimpleRunnerController>());

}  // namespace TamberTemplate::Controllers
