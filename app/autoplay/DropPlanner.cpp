#include "app/autoplay/DropPlanner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/core/LevelController.h"
#include "game/gameplay/DragObstacle.h"
#include "game/gameplay/Product.h"
#include "game/gameplay/Room.h"

namespace Nestwork::Autoplay {
namespace {

constexpr float kGrid = 0.25f;            // spacing of candidate spots
constexpr float kRoomMargin = 0.3f;       // footprint to room walls
constexpr float kObstacleMargin = 0.3f;   // footprint to obstacles (each side)
constexpr float kOtherRoomMargin = 0.2f;  // footprint to rooms it does not belong in
constexpr float kProductMargin = 0.15f;   // footprint to other products (each side)

}  // namespace

DropPlanner::DropPlanner(const LevelController& level) {
    for (Room* room : level.GetComponentsInChildren<Room>())
        if (auto* area = room->GetComponent<engine::BoxCollider>()) rooms_.push_back({room, WorldBounds::Of(*area)});
    for (DragObstacle* obstacle : level.GetComponentsInChildren<DragObstacle>())
        for (engine::Collider* c : obstacle->GetComponentsInChildren<engine::Collider>())
            if (c->IsEnabled()) obstacles_.push_back(WorldBounds::Of(*c));
}

bool DropPlanner::IsRefused(const Product& product, const glm::vec3& root) const {
    return std::any_of(refused_.begin(), refused_.end(), [&](const Refusal& r) {
        return r.product == &product && glm::distance(r.root, root) < kGrid * 0.5f;
    });
}

std::optional<glm::vec3> DropPlanner::Spot(const Product& product) const {
    const engine::BoxCollider* trigger = product.Trigger();
    if (!trigger) return std::nullopt;
    const glm::vec3 root = product.transform()->Position();
    const WorldBounds now = WorldBounds::Of(*trigger);
    const glm::vec3 offset = now.Center() - root;  // footprint centre relative to the root
    const glm::vec3 half = now.HalfSize();

    std::vector<const RoomArea*> order;
    for (const RoomArea& area : rooms_) {
        const auto& targets = product.TargetRooms();
        if (std::any_of(targets.begin(), targets.end(), [&](const auto& r) { return r.Get() == area.room; }))
            order.push_back(&area);
    }
    std::stable_sort(order.begin(), order.end(), [](const RoomArea* a, const RoomArea* b) { return a->products < b->products; });

    for (const RoomArea* area : order) {
        const glm::vec3 centre = area->bounds.Center();
        std::vector<glm::vec3> candidates;
        for (float x = area->bounds.min.x; x <= area->bounds.max.x; x += kGrid)
            for (float z = area->bounds.min.z; z <= area->bounds.max.z; z += kGrid)
                candidates.push_back({x, root.y, z});
        std::sort(candidates.begin(), candidates.end(), [&](const glm::vec3& a, const glm::vec3& b) {
            const float da = (a.x - centre.x) * (a.x - centre.x) + (a.z - centre.z) * (a.z - centre.z);
            const float db = (b.x - centre.x) * (b.x - centre.x) + (b.z - centre.z) * (b.z - centre.z);
            return da < db;
        });
        for (const glm::vec3& spot : candidates) {
            const glm::vec3 c = spot + offset;
            const WorldBounds footprint{c - half, c + half};
            if (!footprint.InsideOnFloor(area->bounds, kRoomMargin)) continue;
            if (IsRefused(product, spot)) continue;
            bool clear = true;
            for (const WorldBounds& o : obstacles_) clear = clear && !footprint.OverlapsOnFloor(o, kObstacleMargin);
            for (const RoomArea& other : rooms_)
                if (&other != area) clear = clear && !footprint.OverlapsOnFloor(other.bounds, kOtherRoomMargin);
            for (const WorldBounds& o : occupied_) clear = clear && !footprint.OverlapsOnFloor(o, kProductMargin);
            if (clear) return spot;
        }
    }
    return std::nullopt;
}

void DropPlanner::Occupy(const Product& product) {
    const engine::BoxCollider* trigger = product.Trigger();
    if (!trigger) return;
    const WorldBounds footprint = WorldBounds::Of(*trigger);
    occupied_.push_back(footprint);
    for (RoomArea& area : rooms_)
        if (footprint.OverlapsOnFloor(area.bounds)) ++area.products;
}

void DropPlanner::Refuse(const Product& product, const glm::vec3& root) { refused_.push_back({&product, root}); }

}  // namespace Nestwork::Autoplay
