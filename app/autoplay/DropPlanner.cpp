#include "app/autoplay/DropPlanner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/DragObstacle.h"
#include "game/gameplay/House.h"
#include "game/gameplay/HouseFloor.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Product.h"
#include "game/gameplay/Room.h"

namespace Nestwork::Autoplay {
namespace {

constexpr float GRID = 0.125f;           // spacing of candidate spots
constexpr float ROOM_MARGIN = 0.3f;       // footprint to room walls
constexpr float OBSTACLE_MARGIN = 0.2f;   // footprint to obstacles (each side)
constexpr float OTHER_ROOM_MARGIN = 0.2f;  // footprint to rooms it does not belong in
constexpr float PRODUCT_MARGIN = 0.15f;   // footprint to other products (each side)
constexpr float SEEN_MARGIN = 0.05f;      // drawn footprint to what is seen standing, and to the walls
constexpr float SPREAD = 2.0f;           // gaps wider than this to what stands around do not count

// Distance between two boxes on the floor (0 when they overlap).
float FloorGap(const WorldBounds& a, const WorldBounds& b) {
    // At most one of the two differences is positive. With a from 0 to 1 and b from 3 to 4 on x,
    // they are 2 and -4, so dx is 2; overlapping ranges give 0.
    const float dx = std::max({0.0f, b.min.x - a.max.x, a.min.x - b.max.x});
    const float dz = std::max({0.0f, b.min.z - a.max.z, a.min.z - b.max.z});
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

DropPlanner::DropPlanner(const LevelController& level) {
    for (Room* room : level.GetComponentsInChildren<Room>())
        if (auto* area = room->GetComponent<engine::BoxCollider>())
            _rooms.push_back({room, WorldBounds::Of(*area)});
    for (DragObstacle* obstacle : level.GetComponentsInChildren<DragObstacle>())
        for (engine::Collider* c : obstacle->GetComponentsInChildren<engine::Collider>())
            if (c->IsEnabled()) _obstacles.push_back(WorldBounds::Of(*c));
}

bool DropPlanner::IsRefused(const Product& product, const glm::vec3& root) const {
    return std::any_of(_refused.begin(), _refused.end(), [&](const Refusal& r) {
        return r.product == &product && glm::distance(r.root, root) < GRID * 0.5f;
    });
}

std::optional<glm::vec3> DropPlanner::Spot(const Product& product) const {
    const engine::BoxCollider* trigger = product.Trigger();
    if (!trigger) return std::nullopt;
    const glm::vec3 root = product.transform()->Position();
    const WorldBounds now = WorldBounds::Of(*trigger);
    const glm::vec3 offset = now.Center() - root;  // footprint centre relative to the root
    const glm::vec3 half = now.HalfSize();
    // What the player sees standing on the floor, and the product's own drawn footprint: the
    // game refuses a put-down where these would overlap or cross a wall.
    const House* house = product.GetComponentInParent<House>();
    const FloorRect drawn = HouseFloor::Drawn(*product.gameObject());
    const glm::vec2 drawnOffset = drawn.Center() - glm::vec2(root.x, root.z);
    const std::vector<FloorRect> standing =
        house && !drawn.Empty() ? HouseFloor::Occupied(*house, product.gameObject()) : std::vector<FloorRect>{};
    const FloorRect inside = house ? HouseFloor::Inside(*house) : FloorRect{};
    auto seenClear = [&](const glm::vec3& spot) {
        if (drawn.Empty()) return true;
        const FloorRect at = FloorRect::Around(glm::vec2(spot.x, spot.z) + drawnOffset, drawn.Half());
        if (!inside.Empty() && !at.Inside(inside, SEEN_MARGIN)) return false;
        const FloorRect wide = FloorRect::Around(at.Center(), at.Half() + glm::vec2(SEEN_MARGIN));
        return std::none_of(standing.begin(), standing.end(), [&](const FloorRect& o) { return wide.Overlaps(o); });
    };

    std::vector<const RoomArea*> order;
    for (const RoomArea& area : _rooms) {
        const auto& targets = product.TargetRooms();
        if (std::any_of(targets.begin(), targets.end(), [&](const auto& r) { return r.Get() == area.room; }))
            order.push_back(&area);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const RoomArea* a, const RoomArea* b) { return a->products < b->products; });

    for (const RoomArea* area : order) {
        // Of the free spots, the one farthest from what already stands in the room (products
        // and obstacles, up to SPREAD), then the one nearest the room's centre.
        const glm::vec3 centre = area->bounds.Center();
        std::optional<glm::vec3> best;
        float bestScore = 0.0f;
        for (float x = area->bounds.min.x; x <= area->bounds.max.x; x += GRID)
            for (float z = area->bounds.min.z; z <= area->bounds.max.z; z += GRID) {
                const glm::vec3 spot(x, root.y, z);
                const glm::vec3 c = spot + offset;
                const WorldBounds footprint{c - half, c + half};
                if (!footprint.InsideOnFloor(area->bounds, ROOM_MARGIN) || IsRefused(product, spot) ||
                    !seenClear(spot))
                    continue;
                bool clear = true;
                float room = SPREAD;
                for (const WorldBounds& o : _obstacles) {
                    clear = clear && !footprint.OverlapsOnFloor(o, OBSTACLE_MARGIN);
                    room = std::min(room, FloorGap(footprint, o));
                }
                for (const RoomArea& other : _rooms)
                    if (&other != area)
                        clear = clear && !footprint.OverlapsOnFloor(other.bounds, OTHER_ROOM_MARGIN);
                for (const WorldBounds& o : _occupied) {
                    clear = clear && !footprint.OverlapsOnFloor(o, PRODUCT_MARGIN);
                    room = std::min(room, FloorGap(footprint, o));
                }
                if (!clear) continue;
                const float score = room - 0.1f * glm::length(glm::vec2(c.x - centre.x, c.z - centre.z));
                if (!best || score > bestScore) {
                    best = spot;
                    bestScore = score;
                }
            }
        if (best) return best;
    }
    return std::nullopt;
}

void DropPlanner::Occupy(const Product& product) {
    const engine::BoxCollider* trigger = product.Trigger();
    if (!trigger) return;
    const WorldBounds footprint = WorldBounds::Of(*trigger);
    _occupied.push_back(footprint);
    for (RoomArea& area : _rooms)
        if (footprint.OverlapsOnFloor(area.bounds)) ++area.products;
}

void DropPlanner::Refuse(const Product& product, const glm::vec3& root) {
    _refused.push_back({&product, root});
}

}  // namespace Nestwork::Autoplay
