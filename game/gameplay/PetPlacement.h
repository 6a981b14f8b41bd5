#pragma once
// PetPlacement: where the player's dog and cat stand in the house game. They follow the active
// level's house: while its roof is closed (the yard phase, the level-start screen) they wait in
// the yard by the house entrance, and once the roof is lifted and the house phase has begun they
// sit in the hall. Spots are given in the house's own space (position and yaw in degrees), so a level that
// moves or turns its house takes the pets along; a spot may also give the pet's size there. In
// the hall a pet moves from its spot to the nearest place clear of the walls, the boxes and the
// other pet (HouseFloor).
// Without a level the pets stay where they are.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Nestwork {

class House;

class PetPlacement : public engine::Component {
public:
    // A place in the house's space.
    struct PetSpot {
        glm::vec3 position{0.0f};
        float yaw = 0.0f;    // degrees about the house's up axis
        float scale = 0.0f;  // uniform local scale of the pet there; 0 keeps its own
        static void Describe(engine::TypeBuilder<PetSpot>& t);
    };

    engine::Ref<engine::Transform> dog;  // editor
    engine::Ref<engine::Transform> cat;  // editor
    // Yard: in front of the house, beside the entrances. Hall: on the strip between the front
    // wall and the row of box placements (house z -6 .. -5), small enough not to cover a box.
    PetSpot dogYard{{-5.5f, 0.0f, -8.0f}, 200.0f};        // editor; by the entrance, roof closed
    PetSpot catYard{{5.5f, 0.0f, -8.0f}, 160.0f};         // editor
    PetSpot dogHall{{-5.0f, 0.0f, -5.55f}, 90.0f, 0.0f};  // editor; in the hall, roof open
    PetSpot catHall{{5.0f, 0.0f, -5.55f}, 270.0f, 0.0f};  // editor

    // True while the pets sit in the hall (the house's roof is open).
    bool InHall() const { return _inHall; }

    static void Describe(engine::TypeBuilder<PetPlacement>& t);

protected:
    void LateUpdate() override;

private:
    static void Place(engine::Transform* pet, const engine::Transform& house, const PetSpot& spot);

    engine::Ref<House> _house;
    bool _inHall = false;
    bool _placed = false;
};

}  // namespace Nestwork
