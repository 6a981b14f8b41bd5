/*
 * Registers a component with no fields or behaviour of its own; its presence on an object is the
 * signal.
 */
#include "samples/runner/CrowdHazard.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace Samples::Runner {

void CrowdHazard::Describe(engine::TypeBuilder<CrowdHazard>& t) {}

NESTWORK_REGISTER(r.Component<CrowdHazard>());

}  // namespace Samples::Runner
