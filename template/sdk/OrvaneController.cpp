/*
 * Registers a marker component that describes no editable fields; its single-instance behaviour
 * comes from the Singleton base.
 */
#include "template/sdk/OrvaneController.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::SDK {

void OrvaneController::Describe(engine::TypeBuilder<OrvaneController>&) {}

NESTWORK_REGISTER(r.Component<OrvaneController>());

}  // namespace TamberTemplate::SDK
