#pragma once
// LevelController: the root component of every level. At creation it finds the level's vehicle
// and house (the first of each in its own hierarchy, root included) and counts the active
// cradles (one progress node per cradle); before its first frame it shows or hides the swipe
// tutorial with the active level data's hasTutorial and the tutorialCradles list (no level data,
// as in design mode: hidden) and cuts the camera to the start view (the level is created behind
// the curtain; the player sees it first from there).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "template/controllers/CameraStatus.h"
#include "template/managers/LevelRoot.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Nestwork {

class Vehicle;
class House;
class Cradle;

class LevelController : public TamberTemplate::Managers::LevelRoot {
public:
    TamberTemplate::Controllers::CameraStatus vehicleCameraStatus =
        TamberTemplate::Controllers::CameraStatus::StartCamera;  // view of the vehicle phase
    TamberTemplate::Controllers::CameraStatus houseCameraStatus =
        TamberTemplate::Controllers::CameraStatus::StartCamera;  // view of the house phase
    int boxCount = 0;                                            // active cradles in the level at creation
    std::vector<engine::Ref<Cradle>> tutorialCradles;            // the cradles the swipe tutorial points at

    // The first Vehicle / House in the level's hierarchy at creation, or nullptr.
    Vehicle* vehicle() const;
    House* house() const;

    static void Describe(engine::TypeBuilder<LevelController>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<Vehicle> _vehicle;
    engine::Ref<House> _house;
};

}  // namespace Nestwork
