#pragma once
// Conveyor: the belt around the yard that carries collected cradles to the truck. It sits on the
// Vehicle's object; when the vehicle collects a cradle, the conveyor gives it a ConveyorRide
// along the belt in the belt's direction of travel, and the worker takes the box off only once
// it has reached the unloading point in front of the truck.
//
// The belt runs in the vehicle's local space: a ring of four straight belts whose centre lines
// are x = -sideBeltX and x = +sideBeltX (the side belts, running towards +z), z = bottomBeltZ
// (running outwards from x = 0 to either corner) and z = topBeltZ (running from the corners
// towards unloadPoint, which lies on it). A cradle rides onto the belt it slid into (the one in
// its direction of motion), then along the ring:
//     side belt     across onto the centre line, up to the top corner, along the top belt
//     top belt      across onto the centre line, along it to the unloading point
//     bottom belt   across onto the centre line, out to the nearer corner (the left one from
//                   the middle), up the side belt, along the top belt
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Nestwork {

class Cradle;

class Conveyor : public engine::Component {
public:
    float sideBeltX = 6.5f;             // editor; local x of the side belts' centre lines (+-)
    float topBeltZ = 7.5f;              // editor; local z of the top belt's centre line
    float bottomBeltZ = -7.5f;          // editor; local z of the bottom belt's centre line
    glm::vec3 unloadPoint{0, 0, 7.5f};  // editor; local point where the boxes are taken off
    float speed = 8.0f;                 // editor; units per second of the belt and its loads

    // The points (local) a load at `localStart` moving along `localHeading` rides through, in
    // order; the last one is unloadPoint. Points keep the start's height.
    std::vector<glm::vec3> RidePath(const glm::vec3& localStart, const glm::vec3& localHeading) const;
    // Gives the cradle its ride from where it stands, in its current direction of motion.
    void Carry(Cradle& cradle);

    static void Describe(engine::TypeBuilder<Conveyor>& t);
};

}  // namespace Nestwork
