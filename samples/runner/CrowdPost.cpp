/*
 * Registers a marker component that exposes no fields, since its presence alone carries the
 * meaning.
 */
#include "samples/runner/CrowdPost.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace Samples::Runner {

void CrowdPost::Describe(engine::TypeBuilder<CrowdPost>&) {}

NESTWORK_REGISTER(r.Component<CrowdPost>());

}  // namespace Samples::Runner
