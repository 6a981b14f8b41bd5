/*
 * Spins a coin and pays it out once. A touch by the tagged player and a direct call, such as
 * Crowd's, both end in Collect().
 */
#include "samples/runner/Collectible.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "samples/runner/RunnerGame.h"

namespace Samples::Runner {

void Collectible::Collect() {
    if (_collected) return;
    // Set before anything else, because the object outlives this call and may be touched again in
    // the same frame.
    _collected = true;
    if (RunnerGame* game = RunnerGame::Instance()) game->AddLevelMoney(value);
    engine::Destroy(gameObject());
}

void Collectible::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->CompareTag(PLAYER_TAG)) Collect();
}

void Collectible::Update() {
    if (spinSpeed == 0.0f) return;
    const float turn = glm::radians(spinSpeed * Engine().Time().deltaTime);
    engine::Transform* t = transform();
    // Multiplying from the left turns about the world's axis even if the coin is tilted. 180
    // degrees per second over 0.02 s gives 3.6 degrees.
    t->SetRotation(glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)) * t->Rotation());
}

void Collectible::Describe(engine::TypeBuilder<Collectible>& t) {
    t.Field("value", &Collectible::value);
    t.Field("spinSpeed", &Collectible::spinSpeed);
    t.Method("Collect", &Collectible::Collect);
}

NESTWORK_REGISTER(r.Component<Collectible>());

}  // namespace Samples::Runner
