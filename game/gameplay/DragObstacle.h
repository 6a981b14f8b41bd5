#pragma once
// DragObstacle: marks an object (and every collider on it or below it) as an obstacle to a
// product being dragged: a product released over one slides back. No fields, no behaviour.
#include "engine/core/Component.h"

namespace Nestwork {

class DragObstacle : public engine::Component {};

}  // namespace Nestwork
