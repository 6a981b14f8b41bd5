/*
 * Compares the active level's house and the phase of play with what was last applied, and moves
 * the pets only when either has changed. Place puts a pet on its yard or hall spot, given in the
 * house's space; in the hall HouseFloor then shifts it onto free floor. Both pets are placed
 * before either is shifted, so the dog's search meets the cat in the hall and the cat's search
 * meets the dog where it ended up.
 */
#include "game/gameplay/PetPlacement.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/House.h"
#include "game/gameplay/HouseFloor.h"
#include "game/gameplay/LevelController.h"
#include "template/managers/LevelManager.h"

namespace Nestwork {

void PetPlacement::PetSpot::Describe(engine::TypeBuilder<PetSpot>& t) {
    t.Field("position", &PetSpot::position);
    t.Field("yaw", &PetSpot::yaw);
    t.Field("scale", &PetSpot::scale);
}

void PetPlacement::Describe(engine::TypeBuilder<PetPlacement>& t) {
    t.Field("dog", &PetPlacement::dog);
    t.Field("cat", &PetPlacement::cat);
    t.Field("dogYard", &PetPlacement::dogYard);
    t.Field("catYard", &PetPlacement::catYard);
    t.Field("dogHall", &PetPlacement::dogHall);
    t.Field("catHall", &PetPlacement::catHall);
}

void PetPlacement::LateUpdate() {
    auto* levels = TamberTemplate::Managers::LevelManager::Instance();
    LevelController* level = levels ? levels->ActiveLevelController<LevelController>() : nullptr;
    House* house = level ? level->house() : nullptr;
    if (!house) return;
    // Into the hall with the house phase (not while the boxes are still being carried in).
    const GameManager* manager = GameManager::Instance();
    // Without a GameManager the open roof alone decides.
    const bool inHall = house->IsRoofOpen() && (!manager || manager->State() == GameState::House);
    if (_placed && house == _house.Get() && inHall == _inHall) return;
    _house = house;
    _inHall = inHall;
    _placed = true;
    Place(dog.Get(), *house->transform(), inHall ? dogHall : dogYard);
    Place(cat.Get(), *house->transform(), inHall ? catHall : catYard);
    if (!inHall) return;
    // In the hall each keeps clear of the walls, the boxes and the other pet: the nearest free
    // place to its spot.
    for (engine::Transform* pet : {dog.Get(), cat.Get()}) {
        if (!pet) continue;
        // Measured after Place, so the rectangle has the hall position, turn and scale. A centre
        // at (5, -5.5) with free floor at (4, -5.5) moves the pet by -1 in x; the second component
        // is world z, and the height stays.
        const FloorRect drawn = HouseFloor::Drawn(*pet->gameObject());
        if (drawn.Empty()) continue;
        const glm::vec2 at = HouseFloor::FreeSpotNear(*house, drawn.Center(), drawn.Half(), pet->gameObject());
        const glm::vec2 shift = at - drawn.Center();
        pet->SetPosition(pet->Position() + glm::vec3(shift.x, 0.0f, shift.y));
    }
}

void PetPlacement::Place(engine::Transform* pet, const engine::Transform& house, const PetSpot& spot) {
    if (!pet) return;
    pet->SetPosition(house.TransformPoint(spot.position));
    // The yaw is applied inside the house's rotation: a house turned 90 degrees with a spot yaw of
    // 90 faces the pet to 180.
    pet->SetRotation(house.Rotation() * glm::angleAxis(glm::radians(spot.yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
    if (spot.scale > 0.0f) pet->SetLocalScale(glm::vec3(spot.scale));
}

NESTWORK_REGISTER(r.Record<PetPlacement::PetSpot>("PetPlacement.PetSpot"));
NESTWORK_REGISTER(r.Component<PetPlacement>());

}  // namespace Nestwork
