#pragma once
// IdleMovementController: walks its character over the ground plane by the joystick
// (JoystickController) while a run is in progress.
//
// Before its first frame it takes the GameController with Request() and listens to its
// OnGameStarted; at the first run start (or at once when a run is already in progress) it takes
// the JoystickController with Request() and makes Move a listener of its OnJoystickUpdate, once
// for its whole life. Both listeners end when it is destroyed.
//
// Move(movement), the joystick's vector in its canvas units, only while the game is started:
//   position += (movement.x, 0, movement.y) x frame time x movementSpeed   (screen x -> world x,
//                                                                          screen y -> world z)
//   rotation turns towards looking along (movement.x, 0, movement.y), world up, by at most
//   rotationSpeed x frame time degrees; a zero movement keeps the rotation.
// The character never changes height, and moves only in frames with a finger on the joystick:
// lifting the finger stops it at once, facing its last direction.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace TamberTemplate::Managers {
class GameController;
}

namespace TamberTemplate::Controllers {

class JoystickController;

class IdleMovementController : public engine::Component {
public:
    float rotationSpeed = 1000.0f;  // editor; turning speed, degrees per second
    float movementSpeed = 2.0f;  // editor; ground speed (units per second) per canvas unit of joystick vector

    // Moves and turns the character by one joystick update (see the header comment).
    void Move(glm::vec2 movement);

    static void Describe(engine::TypeBuilder<IdleMovementController>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleGameStarted();

    engine::Ref<Managers::GameController> _gameController;
    engine::Ref<JoystickController> _joystickController;
};

}  // namespace TamberTemplate::Controllers
