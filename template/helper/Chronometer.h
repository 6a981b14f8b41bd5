#pragma once
// Chronometer: a marker component of the template; it has no fields and no behaviour.
#include "engine/core/Component.h"

namespace TamberTemplate::Helper {

class Chronometer : public engine::Component {};

}  // namespace TamberTemplate::Helper
