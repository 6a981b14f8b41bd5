/*
 * Hands a waking follower to the Crowd found through its parents; when none is found, waking does
 * nothing more.
 */
#include "samples/runner/Follower.h"

#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "samples/runner/Crowd.h"

namespace Samples::Runner {

void Follower::Awake() {
    if (Crowd* crowd = GetComponentInParent<Crowd>()) crowd->Adopt(*this);
}

void Follower::Describe(engine::TypeBuilder<Follower>& t) {}

NESTWORK_REGISTER(r.Component<Follower>());

}  // namespace Samples::Runner
