#pragma once
// ConveyorRide: a collected cradle riding the yard's conveyor belt to the truck. The Conveyor
// adds it to the cradle with the path to ride; every frame it moves the cradle along the path at
// a constant speed (game time), in straight segments, until it stands at the path's last point.
// The carry command waits for Arrived() before the worker takes the box.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Nestwork {

class ConveyorRide : public engine::Component {
public:
    // Starts the ride from where the object stands through `worldPath` (world points, in
    // order) at `speed` units per second. An empty path or a speed <= 0 arrives at once.
    void Begin(std::vector<glm::vec3> worldPath, float speed);
    // True once the object stands at the last point (or the ride had nowhere to go).
    bool Arrived() const { return _next >= _path.size(); }
    // The last point of the path (the object's position when the path is empty).
    glm::vec3 Destination() const;

    static void Describe(engine::TypeBuilder<ConveyorRide>& t);

protected:
    void Update() override;

private:
    std::vector<glm::vec3> _path;
    size_t _next = 0;  // index of the point ridden towards
    float _speed = 0.0f;
};

}  // namespace Nestwork
