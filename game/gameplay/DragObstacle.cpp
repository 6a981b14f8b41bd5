/*
 * Registers the marker component that Product looks for around touched colliders.
 */
#include "game/gameplay/DragObstacle.h"

#include "engine/reflect/Registration.h"
namespace Nestwork {

NESTWORK_REGISTER(r.Component<DragObstacle>());

}  // namespace Nestwork
