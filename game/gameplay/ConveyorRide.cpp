#include "game/gameplay/ConveyorRide.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace Nestwork {

void ConveyorRide::Describe(engine::TypeBuilder<ConveyorRide>& t) {
    (void)t;  // all state is set in code by the Conveyor
}

void ConveyorRide::Begin(std::vector<glm::vec3> worldPath, float speed) {
    _path = std::move(worldPath);
    _next = speed > 0.0f ? 0 : _path.size();
    _speed = speed;
    if (_speed <= 0.0f && !_path.empty()) transform()->SetPosition(_path.back());
}

glm::vec3 ConveyorRide::Destination() const {
    return _path.empty() ? transform()->Position() : _path.back();
}

void ConveyorRide::Update() {
    if (Arrived()) return;
    float step = _speed * Engine().Time().deltaTime;
    glm::vec3 at = transform()->Position();
    // Corners are turned within the frame: the distance left over carries on along the next leg.
    while (_next < _path.size()) {
        const glm::vec3 target = _path[_next];
        const float left = glm::distance(at, target);
        if (left > step) {
            at += (target - at) * (step / left);
            break;
        }
        at = target;
        step -= left;
        ++_next;
    }
    transform()->SetPosition(at);
}

NESTWORK_REGISTER(r.Component<ConveyorRide>());

}  // namespace Nestwork
