/*
 * Finds how far a cradle's plate can slide forwards or backwards before it meets a trigger that
 * collects it, with nothing solid in the way. Sweep does the geometry on axis-aligned boxes for
 * one cradle and direction; ClearDistance exposes that, and Choose runs it over many cradles and
 * keeps the shortest slide. Nothing is stored, so a result describes the scene only at the time of
 * the call.
 */
#include "app/autoplay/YardPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autoplay/WorldBounds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/Cradle.h"
#include "template/helper/OnTrigger.h"

namespace Nestwork::Autoplay {
namespace {

// The sweep ignores grazing contact with neighbours that stand beside the path.
constexpr float SIDE_CLEARANCE = 0.05f;

// A collector needs an active relay that accepts the plate's tag and whose enter event calls
// CollectProduct. That method is matched by its name as text, so renaming it would hide every
// collector.
bool IsCollector(const engine::Collider& trigger, const std::string& plateTag) {
    auto* relay = trigger.gameObject()->GetComponent<TamberTemplate::Helper::OnTrigger>();
    if (!relay || !relay->IsActiveAndEnabled()) return false;
    const bool accepts =
        std::any_of(relay->tags.begin(), relay->tags.end(),
                    [&](const TamberTemplate::Helper::Tag& t) { return t.value == plateTag; });
    if (!accepts) return false;
    const auto& calls = relay->enter.PersistentCalls();
    return std::any_of(calls.begin(), calls.end(),
                       [](const engine::PersistentCall& c) { return c.method == "CollectProduct"; });
}

std::optional<float> Sweep(const Cradle& cradle, int direction,
                           const std::vector<engine::Collider*>& colliders) {
    engine::BoxCollider* plate = cradle.PlateCollider();
    if (!plate || !plate->IsActiveAndEnabled()) return std::nullopt;
    const glm::vec3 axis = cradle.transform()->Forward() * static_cast<float>(direction);
    int k = 0;
    // Picks the world axis the slide mostly follows; the rest treats the movement as running
    // exactly along it.
    for (int i = 1; i < 3; ++i)
        if (std::abs(axis[i]) > std::abs(axis[k])) k = i;
    const bool positive = axis[k] > 0.0f;
    const WorldBounds moving = WorldBounds::Of(*plate);
    const std::string& tag = plate->gameObject()->Tag();

    float toCollector = std::numeric_limits<float>::infinity();
    float toBlocker = std::numeric_limits<float>::infinity();
    for (engine::Collider* c : colliders) {
        if (!c->IsEnabled() || c->GetComponentInParent<Cradle>() == &cradle) continue;
        const WorldBounds b = WorldBounds::Of(*c);
        bool beside = false;
        // The box must overlap the plate on both other axes by more than the clearance. A plate
        // spanning 0 to 2 ignores a neighbour starting at 1.97, as the limit is 1.95.
        for (int j = 0; j < 3; ++j)
            if (j != k &&
                !(moving.min[j] + SIDE_CLEARANCE < b.max[j] && b.min[j] < moving.max[j] - SIDE_CLEARANCE))
                beside = true;
        if (beside) continue;
        // Distance the leading face travels until it meets the box; behind the plate: never.
        const float entry = positive ? b.min[k] - moving.max[k] : moving.min[k] - b.max[k];
        const float exit = positive ? b.max[k] - moving.min[k] : moving.max[k] - b.min[k];
        if (exit <= 0.0f) continue;
        const float d = std::max(entry, 0.0f);
        if (c->isTrigger) {
            if (IsCollector(*c, tag)) toCollector = std::min(toCollector, d);
        } else {
            toBlocker = std::min(toBlocker, d);
        }
    }
    // A blocker at the same distance wins, and with neither found both are infinite, so the result
    // is empty.
    if (toCollector < toBlocker) return toCollector;
    return std::nullopt;
}

}  // namespace

std::optional<float> YardPlanner::ClearDistance(const Cradle& cradle, int direction) {
    return Sweep(cradle, direction, cradle.Engine().FindObjectsOfType<engine::Collider>());
}

std::optional<SlideChoice> YardPlanner::Choose(const std::vector<Cradle*>& cradles) {
    std::optional<SlideChoice> best;
    if (cradles.empty()) return best;
    // Listed once and shared by all the sweeps.
    const std::vector<engine::Collider*> colliders =
        engine::Engine::Current().FindObjectsOfType<engine::Collider>();
    for (Cradle* c : cradles) {
        if (!c || c->IsMoving() || c->IsStumbling()) continue;
        // Forward first: the way a cradle is laid out to go (towards the truck), when it is clear.
        for (int direction : {1, -1}) {
            const std::optional<float> d = Sweep(*c, direction, colliders);
            if (!d) continue;
            // Strictly shorter, so the earlier cradle wins a tie.
            if (!best || *d < best->distance) best = SlideChoice{c, direction, *d};
            // Backwards is tried only when forwards is not clear: 6 ahead is chosen over 2 behind.
            break;
        }
    }
    return best;
}

}  // namespace Nestwork::Autoplay
