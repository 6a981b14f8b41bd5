/*
 * Registers the cat's component type with the engine; its description adds no fields.
 */
#include "template/store/CatController.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Store {

void CatController::Describe(engine::TypeBuilder<CatController>&) {}

NESTWORK_REGISTER(r.Component<CatController>());

}  // namespace TamberTemplate::Store
