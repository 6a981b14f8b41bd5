/*
 * Turns a player-tagged collider's entry, or a direct call to Reach, into one notification,
 * guarded by a flag nothing here resets.
 */
#include "samples/runner/FinishLine.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "samples/runner/Collectible.h"

namespace Samples::Runner {

void FinishLine::Reach() {
    if (_reached) return;
    // Set before raising, so a listener that calls Reach again returns at once.
    _reached = true;
    reached.Raise();
}

void FinishLine::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->CompareTag(Collectible::PLAYER_TAG)) Reach();
}

void FinishLine::Describe(engine::TypeBuilder<FinishLine>& t) {
    t.Field("moneyPerFollower", &FinishLine::moneyPerFollower);
    t.Method("Reach", &FinishLine::Reach);
}

NESTWORK_REGISTER(r.Component<FinishLine>());

}  // namespace Samples::Runner
