/*
 * Works out a collected cradle's route in the belt's local space, turns it into world points and
 * leaves the actual movement to a ConveyorRide on the cradle. Carry depends on the cradle still
 * holding the direction of its last slide.
 */
#include "game/gameplay/Conveyor.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/ConveyorRide.h"
#include "game/gameplay/Cradle.h"

namespace Nestwork {

void Conveyor::Describe(engine::TypeBuilder<Conveyor>& t) {
    t.Field("sideBeltX", &Conveyor::sideBeltX);
    t.Field("topBeltZ", &Conveyor::topBeltZ);
    t.Field("bottomBeltZ", &Conveyor::bottomBeltZ);
    t.Field("unloadPoint", &Conveyor::unloadPoint);
    t.Field("speed", &Conveyor::speed);
}

std::vector<glm::vec3> Conveyor::RidePath(const glm::vec3& start, const glm::vec3& heading) const {
    const float y = start.y;
    const glm::vec3 unload(unloadPoint.x, y, unloadPoint.z);
    std::vector<glm::vec3> path;
    auto add = [&](float x, float z) {
        const glm::vec3 p(x, y, z);
        // Drops a point that coincides with the one before it, or with the start, so the ride has
        // no zero-length legs.
        if (path.empty() ? glm::distance(p, start) > 1e-4f : glm::distance(p, path.back()) > 1e-4f)
            path.push_back(p);
    };
    // With the default sizes, a start at x 3, z 1 heading +x gives (6.5, 1), (6.5, 7.5), (0, 7.5).
    // Equal x and z parts count as sideways.
    if (std::abs(heading.x) >= std::abs(heading.z)) {
        const float side = heading.x < 0.0f ? -sideBeltX : sideBeltX;
        add(side, start.z);
        add(side, topBeltZ);
    } else if (heading.z > 0.0f) {
        add(start.x, topBeltZ);
    } else {
        const float side = start.x > 0.0f ? sideBeltX : -sideBeltX;
        add(start.x, bottomBeltZ);
        add(side, bottomBeltZ);
        add(side, topBeltZ);
    }
    add(unload.x, unload.z);
    return path;
}

void Conveyor::Carry(Cradle& cradle) {
    engine::Transform* belt = transform();
    engine::Transform* load = cradle.transform();
    const glm::vec3 heading =
        belt->InverseTransformDirection(load->Forward() * static_cast<float>(cradle.MoveDirection()));
    std::vector<glm::vec3> path = RidePath(belt->InverseTransformPoint(load->Position()), heading);
    // The points are fixed in world space here; the ride does not follow a belt that moves
    // afterwards.
    for (glm::vec3& p : path) p = belt->TransformPoint(p);
    ConveyorRide* ride = cradle.GetComponent<ConveyorRide>();
    if (!ride) ride = cradle.gameObject()->AddComponent<ConveyorRide>();
    ride->Begin(std::move(path), speed);
}

NESTWORK_REGISTER(r.Component<Conveyor>());

}  // namespace Nestwork
