#pragma once
// HouseFloor: what stands on the floor of a house, as a player sees it from above, so that nothing
// stands inside anything: a product out of its box lands where nothing else stands, a product is
// not put down over another, a wall or a room's label, and the pets sit clear of the boxes.
//
// Footprints are world x/z rectangles of drawn bounds (every enabled MeshRenderer below an object;
// parts lower than STANDING_HEIGHT above the object's origin, such as a plinth or the projection
// under a lifted product, stand on nothing). The inside of the walls is the house's "Floor" child.
// What stands: unopened boxes, products not in the player's hand (a product still landing or
// sliding back counts where it will rest), the pets while they sit in the hall, and the rooms'
// labels' letters (WorldText under the house; the levels draw them over the meshes, so that
// furniture in front of a label never hides it on screen either).
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class GameObject;
namespace ui {
class WorldText;
}
}  // namespace engine

namespace Nestwork {

class House;
class Product;

struct FloorRect {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};

    bool Empty() const { return min.x > max.x || min.y > max.y; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    glm::vec2 Half() const { return (max - min) * 0.5f; }
    // Overlap deeper than `slack` on both axes.
    bool Overlaps(const FloorRect& o, float slack = 0.0f) const;
    // Inside `o` with `margin` to spare on every side.
    bool Inside(const FloorRect& o, float margin = 0.0f) const;
    FloorRect Moved(glm::vec2 by) const { return {min + by, max + by}; }
    static FloorRect Around(glm::vec2 centre, glm::vec2 half) { return {centre - half, centre + half}; }
};

class HouseFloor {
public:
    static constexpr float STANDING_HEIGHT = 0.05f;  // world units above its origin a part must reach
    static constexpr float GAP = 0.08f;              // kept between things set down by the game

    // Drawn footprint of an object and its children (empty when nothing is drawn).
    static FloorRect Drawn(const engine::GameObject& object);
    // The inside of the house's walls (its "Floor" child), or empty.
    static FloorRect Inside(const House& house);
    // Where a product will rest: its drawn footprint, moved to the end of its landing or slide.
    static FloorRect Resting(const Product& product);
    // The size (world units) a label's letters take, centred in its box.
    static glm::vec2 LetterBox(const engine::ui::WorldText& label);
    // Footprints of the room labels' letters under the house.
    static std::vector<FloorRect> Labels(const House& house);
    // Footprints of what stands on the floor now, leaving out `except` and what is above or below it.
    static std::vector<FloorRect> Occupied(const House& house, const engine::GameObject* except);
    // The centre (world x/z) nearest `wanted` where a footprint of half size `half` stands inside
    // the walls and clear (by `gap`) of everything Occupied; searched on a grid of `step` out to
    // `reach`. `wanted` itself when nothing is free.
    static glm::vec2 FreeSpotNear(const House& house, glm::vec2 wanted, glm::vec2 half,
                                  const engine::GameObject* except, float gap = GAP, float step = 0.25f,
                                  float reach = 10.0f);
    // A product held over the floor may not be put down here: its footprint crosses a wall or lies
    // over another product, a pet, a box or a label's letters.
    static bool IsBlocked(const Product& product);
};

}  // namespace Nestwork
