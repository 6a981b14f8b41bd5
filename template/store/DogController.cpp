/*
 * Registers the dog's component type with the engine; its description adds no fields.
 */
#include "template/store/DogController.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Store {

void DogController::Describe(engine::TypeBuilder<DogController>&) {}

NESTWORK_REGISTER(r.Component<DogController>());

}  // namespace TamberTemplate::Store
