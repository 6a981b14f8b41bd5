/*
 * Measures what covers a house's floor as world rectangles, whose x and y hold world x and z, and
 * answers whether something fits there. Drawn bounds are merged into one rectangle per object,
 * moving products are shifted to where they will rest, and Occupied gathers these with the labels
 * into one list. FreeSpotNear and IsBlocked test a footprint against that list and the floor's
 * extent. Nothing is cached, so each call walks the hierarchy again and reflects the scene at that
 * moment. A rectangle starts with min above max and counts as empty until bounds are merged into
 * it.
 */
#include "game/gameplay/HouseFloor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Selectable.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/gameplay/House.h"
#include "game/gameplay/PetPlacement.h"
#include "game/gameplay/Product.h"
#include "game/gameplay/ProductBox.h"

namespace Nestwork {

// The depth on an axis is the smaller max less the larger min: spans 0 to 2 and 1.5 to 3 overlap
// by 0.5, and spans that are apart give a negative number. The comparison is strict, so with slack
// 0 touching edges do not overlap.
bool FloorRect::Overlaps(const FloorRect& o, float slack) const {
    return std::min(max.x, o.max.x) - std::max(min.x, o.min.x) > slack &&
           std::min(max.y, o.max.y) - std::max(min.y, o.min.y) > slack;
}

// The limits are inclusive: on a floor from 0 to 10, a margin of 0.08 allows 0.08 to 9.92. An
// empty rectangle passes this test, so callers have to check Empty() first.
bool FloorRect::Inside(const FloorRect& o, float margin) const {
    return min.x >= o.min.x + margin && min.y >= o.min.y + margin && max.x <= o.max.x - margin &&
           max.y <= o.max.y - margin;
}

FloorRect HouseFloor::Drawn(const engine::GameObject& object) {
    FloorRect r;
    const float floorY = object.transform()->Position().y;
    for (engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->IsEnabled() || !renderer->gameObject()->ActiveInHierarchy()) continue;
        const engine::Bounds b = renderer->WorldBounds();
        // A part is judged by its top: with the origin at height 1, one ending at 1.04 is left
        // out, while one ending at 1.2 counts with its whole width.
        if (b.Max().y < floorY + STANDING_HEIGHT) continue;
        r.min = glm::min(r.min, glm::vec2(b.Min().x, b.Min().z));
        r.max = glm::max(r.max, glm::vec2(b.Max().x, b.Max().z));
    }
    return r;
}

// Unlike Drawn, this has no height test, which a flat floor would fail. Without a "Floor" child
// the result is empty, and the callers then skip their wall test.
FloorRect HouseFloor::Inside(const House& house) {
    engine::Transform* floor = house.transform()->Find("Floor");
    if (!floor) return {};
    FloorRect r;
    for (engine::MeshRenderer* renderer : floor->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        const engine::Bounds b = renderer->WorldBounds();
        r.min = glm::min(r.min, glm::vec2(b.Min().x, b.Min().z));
        r.max = glm::max(r.max, glm::vec2(b.Max().x, b.Max().z));
    }
    return r;
}

// The order matters: an undrawn product stays empty whatever its motion, then a known landing
// footprint wins, then a slide back is worked out.
FloorRect HouseFloor::Resting(const Product& product) {
    const FloorRect drawn = Drawn(*product.gameObject());
    if (drawn.Empty()) return drawn;
    if (const auto rest = product.RestingFootprint()) return *rest;
    if (product.IsSlidingBack()) {
        const glm::vec3 home = product.LastPosition();
        const glm::vec3 now = product.transform()->Position();
        // The footprint is shifted by the way still to go: with home at x 2 and the product now at
        // x 5, a span of 4.5 to 5.5 becomes 1.5 to 2.5.
        return drawn.Moved(glm::vec2(home.x - now.x, home.z - now.z));
    }
    return drawn;
}

glm::vec2 HouseFloor::LetterBox(const engine::ui::WorldText& label) {
    // Letters of the sans font are about 0.6 of the line (10 points a world unit) wide, and
    // capitals and ascenders 0.75 of it tall.
    const float line = label.fontSize / 10.0f;
    // With font size 5 the line is 0.5, so eight letters take 0.6 * 0.5 * 8 = 2.4 wide and 0.375
    // tall, each capped by the label's own box.
    const float width = 0.6f * line * static_cast<float>(label.text.size());
    return glm::min(label.size, glm::vec2(width, 0.75f * line));
}

std::vector<FloorRect> HouseFloor::Labels(const House& house) {
    std::vector<FloorRect> out;
    for (engine::ui::WorldText* label : house.GetComponentsInChildren<engine::ui::WorldText>()) {
        engine::Transform* t = label->transform();
        FloorRect r;
        const glm::vec2 half = LetterBox(*label) * 0.5f;
        // Bit 0 of i picks the x side and bit 1 the y side, which gives the four corners. All are
        // transformed, because a label may be turned or scaled in the world.
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 corner = t->TransformPoint(glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, 0.0f));
            r.min = glm::min(r.min, glm::vec2(corner.x, corner.z));
            r.max = glm::max(r.max, glm::vec2(corner.x, corner.z));
        }
        out.push_back(r);
    }
    return out;
}

std::vector<FloorRect> HouseFloor::Occupied(const House& house, const engine::GameObject* except) {
    std::vector<FloorRect> out;
    const engine::Transform* skip = except ? except->transform() : nullptr;
    auto skipped = [&](const engine::GameObject& o) {
        // Leaves out the object itself, what hangs below it and what holds it, so neither a box
        // nor the product inside it gets in the other's way.
        return skip && (o.transform() == skip || o.transform()->IsChildOf(skip) || skip->IsChildOf(o.transform()));
    };
    for (ProductBox* box : house.GetComponentsInChildren<ProductBox>())
        if (!box->IsBoxOpened() && !skipped(*box->gameObject())) out.push_back(Drawn(*box->gameObject()));
    for (Product* product : house.GetComponentsInChildren<Product>()) {
        if (skipped(*product->gameObject())) continue;
        const auto* selectable = product->GetComponent<engine::Selectable>();
        if (selectable && selectable->IsSelected()) continue;  // in the player's hand
        out.push_back(Resting(*product));
    }
    // The pets are looked up through the engine and not under the house, and count just while they
    // are in the hall.
    if (engine::Engine* e = engine::Engine::CurrentOrNull())
        if (auto* pets = e->FindObjectOfType<PetPlacement>(); pets && pets->InHall())
            for (engine::Transform* pet : {pets->dog.Get(), pets->cat.Get()})
                if (pet && !skipped(*pet->gameObject())) out.push_back(Drawn(*pet->gameObject()));
    for (const FloorRect& label : Labels(house)) out.push_back(label);
    std::erase_if(out, [](const FloorRect& r) { return r.Empty(); });
    return out;
}

// Tests the wanted point first, then square rings around it, and stops at the first ring with a
// free point. The step must be above zero; by default 10 / 0.25 gives 40 rings.
glm::vec2 HouseFloor::FreeSpotNear(const House& house, glm::vec2 wanted, glm::vec2 half,
                                   const engine::GameObject* except, float gap, float step, float reach) {
    const FloorRect inside = Inside(house);
    const std::vector<FloorRect> taken = Occupied(house, except);
    auto free = [&](glm::vec2 c) {
        if (!inside.Empty() && !FloorRect::Around(c, half).Inside(inside, gap)) return false;
        // The gap is added to the candidate alone, so it is kept once between two things: a half
        // size of 0.5 is tested as 0.58.
        const FloorRect r = FloorRect::Around(c, half + glm::vec2(gap));
        return std::none_of(taken.begin(), taken.end(), [&](const FloorRect& t) { return r.Overlaps(t); });
    };
    if (free(wanted)) return wanted;
    // Square rings of growing size; in each ring the nearest free point wins.
    const int rings = static_cast<int>(std::ceil(reach / step));
    for (int k = 1; k <= rings; ++k) {
        glm::vec2 best(0.0f);
        float bestDistance = 1e9f;
        for (int i = -k; i <= k; ++i)
            for (int j = -k; j <= k; ++j) {
                // Points with a smaller index belong to inner rings, which have already been
                // tried.
                if (std::max(std::abs(i), std::abs(j)) != k) continue;
                const glm::vec2 c = wanted + glm::vec2(static_cast<float>(i), static_cast<float>(j)) * step;
                const float d = glm::distance(c, wanted);
                // The cheap distance comparison comes first, so the walk through the taken
                // footprints is spared for points that could not win.
                if (d < bestDistance && free(c)) {
                    bestDistance = d;
                    best = c;
                }
            }
        // Below 1e8 means a point was found, since bestDistance starts at 1e9.
        if (bestDistance < 1e8f) return best;
    }
    return wanted;
}

// Uses the footprint as drawn now, not where the product would rest. No gap is asked for, so the
// player may set things down touching each other or the wall, closer than FreeSpotNear would place
// them. A product outside a house, or with nothing drawn, is not blocked.
bool HouseFloor::IsBlocked(const Product& product) {
    const House* house = product.GetComponentInParent<House>();
    if (!house) return false;
    const FloorRect drawn = Drawn(*product.gameObject());
    if (drawn.Empty()) return false;
    const FloorRect inside = Inside(*house);
    if (!inside.Empty() && !drawn.Inside(inside)) return true;  // through a wall
    const std::vector<FloorRect> taken = Occupied(*house, product.gameObject());
    return std::any_of(taken.begin(), taken.end(), [&](const FloorRect& t) { return drawn.Overlaps(t); });
}

}  // namespace Nestwork
