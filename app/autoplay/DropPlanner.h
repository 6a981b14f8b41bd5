#pragma once
// DropPlanner: where to put a product down so that it counts: a spot of the floor inside one of
// its target rooms, clear of the house's obstacles (colliders under a DragObstacle), of every
// other room and of the products already put down, with a margin on each side.
//
// Rooms, obstacles and footprints are read as world-aligned boxes (WorldBounds); candidate spots
// lie on a grid over each target room. Rooms holding fewer products are tried first; within a
// room the spot farthest from what already stands there wins (so products spread out as a person
// would place them), the one nearest the centre on a tie.
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "app/autoplay/WorldBounds.h"

namespace Nestwork {
class LevelController;
class Product;
class Room;
}  // namespace Nestwork

namespace Nestwork::Autoplay {

class DropPlanner {
public:
    // Reads the rooms and obstacles of the level.
    explicit DropPlanner(const LevelController& level);

    // World position for the product's root, or none when no target room has room for it.
    // Spots refused earlier (Refuse) are not offered again.
    std::optional<glm::vec3> Spot(const Product& product) const;
    // The product now stands where it is: later spots keep clear of it.
    void Occupy(const Product& product);
    // A put-down at this root position did not count: never offer it again for this product.
    void Refuse(const Product& product, const glm::vec3& root);

    int RoomCount() const { return static_cast<int>(_rooms.size()); }

private:
    struct RoomArea {
        const Room* room;
        WorldBounds bounds;
        int products = 0;
    };
    struct Refusal {
        const Product* product;
        glm::vec3 root;
    };
    bool IsRefused(const Product& product, const glm::vec3& root) const;

    std::vector<RoomArea> _rooms;
    std::vector<WorldBounds> _obstacles;
    std::vector<WorldBounds> _occupied;
    std::vector<Refusal> _refused;
};

}  // namespace Nestwork::Autoplay
