#pragma once
// LocomotionRunnerController: steers a runner whose animations move and turn it. It moves
// nothing itself: it feeds the Animator on its object two floats, the speed (speedParameter,
// movementSpeed every frame) and the steering (horizontalParameter: 0 full left, 0.5 straight,
// 1 full right), and keeps the character inside a lane and within a maximum turn.
//
// Finger updates (any finger, whether or not a run is in progress): a press starts touching, a
// release ends it, and so does the touch gate closing under a held finger; while held, the steering is (d + maxHorizontalInputClamp) / (2 x
// maxHorizontalInputClamp) with d the finger's x minus its x at the press, clamped to
// +-maxHorizontalInputClamp (50 pixels left of the press: 0.25 with the defaults).
// Every frame with no finger: with straightenToInitialRotation the steering moves by at most
// straightenSpeed per second towards what turns the character back to its initial heading
// (0.5 within straightenDecreaseStartAngle degrees of it, where the heading is snapped back
// once the steering is 0.5); otherwise it returns to 0.5 by horizontalDeceleration per second.
// Then, when asked: world x is kept within +-movementRange / 2 (clampHorizontalAlignment), and
// the turn away from the initial heading within +-maxRotation degrees (clampRotation).
// Without an Animator the parameters are kept but written nowhere (an error says so once).
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Notification.h"

namespace engine {
class Animator;
class Finger;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Controllers {

class LocomotionRunnerController : public engine::Component {
public:
    std::string speedParameter = "_speed";            // animator float receiving movementSpeed
    std::string horizontalParameter = "_horizontal";  // animator float receiving the steering value
    float movementSpeed = 1.0f;                       // written to the speed parameter every frame
    float maxHorizontalInputClamp = 100.0f;           // pixels of finger travel for full steering
    float horizontalDeceleration = 2.0f;              // per second back to 0.5 once the finger is lifted
    bool clampHorizontalAlignment = false;            // keep world x within +-movementRange / 2
    float movementRange = 500.0f;                     // lane width along world x
    bool clampRotation = false;                       // keep the turn within +-maxRotation
    float maxRotation = 45.0f;                        // degrees
    bool straightenToInitialRotation = false;         // steer back to the initial heading once lifted
    float straightenDecreaseStartAngle = 10.0f;       // degrees under which straightening steers neutral
    float straightenSpeed = 1.0f;                     // steering change per second while straightening

    // The steering value: 0 full left, 0.5 straight, 1 full right.
    float HorizontalValue() const { return _horizontalValue; }
    bool IsTouching() const { return _isTouching; }
    // Signed degrees from the current heading to the initial one about world down (positive when
    // the character has turned to its right).
    float AngleToInitialHeading() const;

    static void Describe(engine::TypeBuilder<LocomotionRunnerController>& t);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleFingerUpdate(engine::Finger* finger);
    void WriteHorizontal();
    void LookAlongInitialForward(float extraYawDegrees);

    engine::Ref<engine::Animator> _animator;
    float _horizontalValue = 0.5f;
    glm::vec3 _initialForward{0.0f, 0.0f, 1.0f};
    bool _isTouching = false;
    engine::ListenerId _fingerListener = 0;
    engine::ListenerId _closedListener = 0;
};

}  // namespace TamberTemplate::Controllers
