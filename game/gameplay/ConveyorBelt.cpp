/*
 * Scrolls the belt by shifting its child transforms along local x each frame, leaving their y and
 * z alone.
 */
#include "game/gameplay/ConveyorBelt.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace Nestwork {

void ConveyorBelt::Describe(engine::TypeBuilder<ConveyorBelt>& t) {
    t.Field("speed", &ConveyorBelt::speed);
    t.Field("length", &ConveyorBelt::length);
}

float ConveyorBelt::Wrapped(float x) const {
    if (length <= 0.0f) return x;
    const float half = length * 0.5f;
    // With length 4, x = 2.5 gives floor(4.5 / 4) = 1 and so -1.5, while x = -2.5 gives 1.5. Using
    // floor handles negative speeds and steps longer than the belt; exactly +length/2 becomes
    // -length/2.
    return x - length * std::floor((x + half) / length);
}

void ConveyorBelt::Update() {
    const float step = speed * Engine().Time().deltaTime;
    if (step == 0.0f) return;
    engine::Transform* belt = transform();
    for (int i = 0; i < belt->ChildCount(); ++i) {
        engine::Transform* stripe = belt->GetChild(i);
        glm::vec3 p = stripe->LocalPosition();
        p.x = Wrapped(p.x + step);
        stripe->SetLocalPosition(p);
    }
}

NESTWORK_REGISTER(r.Component<ConveyorBelt>());

}  // namespace Nestwork
