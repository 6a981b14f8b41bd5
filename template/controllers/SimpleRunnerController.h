#pragma once
// SimpleRunnerController: a runner that moves forward on its own at movementSpeed while a finger
// drags it sideways within a lane of movementRange; optionally it yaws towards the side it is
// pushed to and turns back straight.
//
// Space. World: forward is +z and sideways +x. Self: forward is the object's forward at creation
// and sideways is world up x that forward (not normalised).
// Update method. Transform: the transform is set every frame; the step time is the frame time.
// Physic: the object's Rigidbody is moved (MovePosition / MoveRotation, applied at the next
// fixed step) at every fixed step only, with the fixed step as step time, so the forward speed
// does not depend on the frame rate; a finger move and a forward move in one step add up.
//
// Every frame (Physic: every fixed step) while the game controller says a run is in progress:
// MoveForward (unless paused),
// then UpdateRotation (with rotationMethod Rotate: the creation rotation turned by
// currentRotationAngle about the own up axis, after which the angle decays towards 0 by
// rotationDeceleration degrees per second).
// Finger updates (any finger, every frame it touches), only during a run: dx = the finger's
// horizontal pixels moved since the last frame (limited to +-maxInputDistance with
// clampMaxInput); the aimed position is p + Right x dx x sensitivity x frame time, its sideways
// coordinate (measured from the world origin along Right) is clamped to +-movementRange / 2, and
// currentRotationAngle grows by the sideways change x rotationSensitivity x step time, within
// +-maxRotationAngle.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/events/Notification.h"

namespace engine {
class Finger;
class Rigidbody;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Managers {
class GameController;
}

namespace TamberTemplate::Controllers {

class SimpleRunnerController : public engine::Component {
public:
    enum class UpdateMethods { Transform = 0, Physic = 1 };
    enum class RotationMethods { Disabled = 0, Rotate = 1 };

    float movementRange = 2.0f;                          // lane width, units
    float sensitivity = 1.0f;                            // units per pixel per second of frame time
    engine::Space movementSpace = engine::Space::World;  // see the header comment
    UpdateMethods updateMethod = UpdateMethods::Transform;
    RotationMethods rotationMethod = RotationMethods::Disabled;
    bool clampMaxInput = false;         // limit one frame's finger movement to maxInputDistance
    float movementSpeed = 2.0f;         // forward units per second
    float maxInputDistance = 100.0f;    // pixels
    float maxRotationAngle = 70.0f;     // degrees either side
    float rotationSensitivity = 1.0f;   // degrees per unit of sideways movement per second of step time
    float rotationDeceleration = 1.0f;  // degrees per second back towards 0
    float currentRotationAngle = 0.0f;  // degrees, within +-maxRotationAngle

    // The forward direction of movement (world +z, or the creation forward in Self space).
    glm::vec3 Forward() const;
    // The sideways direction (world +x, or up x the creation forward in Self space; not normalised).
    glm::vec3 Right() const;
    // Stops the forward movement; steering and turning go on.
    void Pause();
    // Resumes the forward movement.
    void Continue();
    bool IsPaused() const { return _paused; }

    static void Describe(engine::TypeBuilder<SimpleRunnerController>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void HandleFingerUpdate(engine::Finger* finger);
    bool IsGameStarted() const;
    float StepTime() const;
    void MoveForward();
    void UpdateRotation();
    // The transform's position, or the body move still waiting for the next fixed step.
    glm::vec3 CurrentPosition();
    void MoveTo(const glm::vec3& position);

    engine::Ref<Managers::GameController> _gameController;
    glm::vec3 _initialForward{0.0f, 0.0f, 1.0f};
    glm::quat _initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _paused = false;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::ListenerId _fingerListener = 0;
    bool _hasPendingMove = false;  // Physic mode: a MovePosition not yet applied
    glm::vec3 _pendingMove{0.0f};
    glm::vec3 _positionAtPendingMove{0.0f};
};

}  // namespace TamberTemplate::Controllers
