/*
 * Moves and turns a character on the ground plane from joystick updates while a run is on. Start
 * waits for the run start, or handles it at once if a run is going, and only then is the joystick
 * subscribed to. From there each joystick update drives Move, and OnDestroy drops both
 * subscriptions.
 */
#include "template/controllers/IdleMovementController.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/controllers/JoystickController.h"
#include "template/managers/GameController.h"

namespace TamberTemplate::Controllers {

namespace {
// Turns `from` towards `to` by at most maxDegrees (the whole way when closer).
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    // q and -q are the same rotation, so abs picks the shorter way; min keeps rounding above 1
    // from making acos return NaN.
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(from, to)));
    const float angle = glm::degrees(2.0f * std::acos(cosHalf));
    // Also keeps a zero angle out of the division below.
    if (angle <= 1e-4f || maxDegrees >= angle) return to;
    // For a 90 degree gap and a 9 degree limit the fraction is 0.1. A negative limit counts as 0
    // and doesn't turn.
    return glm::slerp(from, to, std::max(0.0f, maxDegrees) / angle);
}
}  // namespace

void IdleMovementController::Start() {
    _gameController = Managers::GameController::Request();
    Managers::GameController* game = _gameController.Get();
    if (!game) return;
    game->OnGameStarted.Add(this, &IdleMovementController::HandleGameStarted);
    // A character made while a run is already going (a level that starts by itself) drives at once.
    if (game->IsGameStarted()) HandleGameStarted();
}

void IdleMovementController::OnDestroy() {
    if (Managers::GameController* game = _gameController.Get())
        game->OnGameStarted.Remove(this, &IdleMovementController::HandleGameStarted);
    if (JoystickController* joystick = _joystickController.Get())
        joystick->OnJoystickUpdate.Remove(this, &IdleMovementController::Move);
}

void IdleMovementController::HandleGameStarted() {
    // Later runs keep the first subscription; adding another would risk moving twice per update.
    // If no joystick was found, the next run start tries again.
    if (_joystickController) return;
    _joystickController = JoystickController::Request();
    if (JoystickController* joystick = _joystickController.Get())
        joystick->OnJoystickUpdate.Add(this, &IdleMovementController::Move);
}

void IdleMovementController::Move(glm::vec2 movement) {
    Managers::GameController* game = _gameController.Get();
    if (!game || !game->IsGameStarted()) return;
    const float dt = Engine().Time().deltaTime;
    // Stick y becomes world z. The length is kept, so a half-pushed stick moves at half speed.
    const glm::vec3 ground(movement.x, 0.0f, movement.y);
    engine::Transform* t = transform();
    t->SetPosition(t->Position() + ground * dt * movementSpeed);
    // Normalizing a zero vector would give NaN, so a centred stick keeps the current facing.
    if (glm::length(ground) <= 1e-6f) return;
    const glm::quat look =
        glm::quatLookAtLH(glm::normalize(ground), glm::vec3(0.0f, 1.0f, 0.0f));  // +Z forward
    // rotationSpeed is in degrees per second.
    t->SetRotation(RotateTowards(t->Rotation(), look, rotationSpeed * dt));
}

void IdleMovementController::Describe(engine::TypeBuilder<IdleMovementController>& t) {
    t.Field("rotationSpeed", &IdleMovementController::rotationSpeed);
    t.Field("movementSpeed", &IdleMovementController::movementSpeed);
}

NESTWORK_REGISTER(r.Component<IdleMovementController>());

}  // namespace TamberTemplate::Controllers
