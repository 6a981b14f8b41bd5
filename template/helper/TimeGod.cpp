/*
 * Compares the engine's time scale with its own field on each Update and overwrites it when the
 * gap is too wide.
 */
#include "template/helper/TimeGod.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

void TimeGod::Update() {
    // Held by reference, so the assignment below changes the engine's value.
    float& scale = Engine().Time().timeScale;
    if (std::fabs(scale - timeScale) > tolerance) scale = timeScale;
}

void TimeGod::Describe(engine::TypeBuilder<TimeGod>& t) {
    t.Field("timeScale", &TimeGod::timeScale);
    t.Field("tolerance", &TimeGod::tolerance);
}

NESTWORK_REGISTER(r.Component<TimeGod>());

}  // namespace TamberTemplate::Helper
