/*
 * Writes the hook mask into a component, here where Component is a complete type.
 */
#include "engine/core/ComponentHooks.h"

#include "engine/core/Component.h"

namespace engine::detail {

void ComponentHooks::SetMask(Component& component, uint8_t mask) {
    component._hookMask = mask;
}

}  // namespace engine::detail
