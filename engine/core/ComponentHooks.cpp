/*
 * Stores the mask out of line, where Component is a complete type.
 */
#include "engine/core/ComponentHooks.h"

#include "engine/core/Component.h"

namespace engine::detail {

void ComponentHooks::SetMask(Component& component, uint8_t mask) {
    component.hookMask_ = mask;
}

}  // namespace engine::detail
