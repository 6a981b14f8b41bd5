// Nothing inside anything: the automatic player plays all twenty levels headless, and after
// every frame of each house phase the things at rest on the floor are checked as a player sees
// them (their drawn bounds, on the floor): no two products overlap, no product overlaps a pet, an
// unopened box, a wall or a room's label, and no pet overlaps a wall, a box or the other pet.
// Products are checked once they rest: out of their box and landed, or put down and not sliding
// back. The house hint shows exactly while something is left to place.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay/Autoplayer.h"
#include "engine/assets/SceneFiles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Selectable.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/House.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PetPlacement.h"
#include "game/gameplay/Product.h"
#include "game/gameplay/ProductBox.h"
#include "game/ui/PhaseHint.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "support/GameTestFixture.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace nestwork_test {
namespace {

using Nestwork::Autoplay::Autoplayer;
using Nestwork::Autoplay::AutoplayOptions;

// Floor rectangle (x, z) of everything drawn under an object.
struct Footprint {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    bool Empty() const { return min.x > max.x; }
    // Overlap deeper than `slack` world units on both floor axes.
    bool Overlaps(const Footprint& o, float slack) const {
        return std::min(max.x, o.max.x) - std::max(min.x, o.min.x) > slack &&
               std::min(max.y, o.max.y) - std::max(min.y, o.min.y) > slack;
    }
};

Footprint Drawn(const engine::GameObject& object) {
    Footprint f;
    for (engine::MeshRenderer* r : object.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->gameObject()->ActiveInHierarchy() || !r->IsEnabled()) continue;
        const engine::Bounds b = r->WorldBounds();
        if (b.extents.y <= 0.0f && b.extents.x <= 0.0f) continue;
        // What lies flat on the floor (a projection, a plinth, a shadow disc) stands on nothing.
        if (b.Max().y < object.transform()->Position().y + 0.05f) continue;
        f.min = glm::min(f.min, glm::vec2(b.Min().x, b.Min().z));
        f.max = glm::max(f.max, glm::vec2(b.Max().x, b.Max().z));
    }
    return f;
}

class HouseOverlapTest : public GameTest {
protected:
    // One check of the house as it stands; faults go into `faults`, once per kind and level.
    void Check(int level) {
        auto* manager = Nestwork::GameManager::Instance();
        if (!manager || manager->State() != Nestwork::GameState::House) return;
        auto* levels = TamberTemplate::Managers::LevelManager::Instance();
        auto* root = levels ? levels->ActiveLevelController<Nestwork::LevelController>() : nullptr;
        Nestwork::House* house = root ? root->house() : nullptr;
        if (!house || !house->IsRoofOpen()) return;

        struct Thing {
            std::string name;
            Footprint f;
        };
        std::vector<Thing> products, boxes, pets, walls, labels;
        for (Nestwork::Product* p : root->GetComponentsInChildren<Nestwork::Product>()) {
            const bool resting = p->IsGrounded() && !p->IsSlidingBack() &&
                                 !engine::Tweens::IsTweening(p->transform());
            auto* selectable = p->GetComponent<engine::Selectable>();
            if (!resting || (selectable && selectable->IsSelected())) continue;
            products.push_back({p->gameObject()->Name(), Drawn(*p->gameObject())});
        }
        for (Nestwork::ProductBox* b : root->GetComponentsInChildren<Nestwork::ProductBox>())
            if (!b->IsBoxOpened()) boxes.push_back({"box " + b->gameObject()->Name(), Drawn(*b->gameObject())});
        if (auto* placement = E().FindObjectOfType<Nestwork::PetPlacement>(); placement && placement->InHall()) {
            for (auto* pet : {placement->dog.Get(), placement->cat.Get()})
                if (pet) pets.push_back({pet->gameObject()->Name(), Drawn(*pet->gameObject())});
        }
        if (engine::Transform* wallRoot = house->transform()->Find("Walls"))
            for (engine::Transform* w : wallRoot->Children())
                walls.push_back({w->gameObject()->Name(), Drawn(*w->gameObject())});
        for (engine::ui::WorldText* label : house->GetComponentsInChildren<engine::ui::WorldText>()) {
            Footprint f;
            // The letters, centred in the label's box: about 0.6 of the type size wide each.
            const float type = label->fontSize / 10.0f;
            const glm::vec2 half =
                glm::min(label->size, glm::vec2(0.6f * type * static_cast<float>(label->text.size()), 0.75f * type)) * 0.5f;
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f}) {
                    const glm::vec3 c = label->transform()->TransformPoint(glm::vec3(sx * half.x, sy * half.y, 0.0f));
                    f.min = glm::min(f.min, glm::vec2(c.x, c.z));
                    f.max = glm::max(f.max, glm::vec2(c.x, c.z));
                }
            labels.push_back({"label " + label->text, f});
        }
        ++checkedFrames;
        auto fault = [&](const std::string& what) { faults.insert("level " + std::to_string(level) + ": " + what); };
        // The hint says what to do while something is left to place, and nothing once all is placed.
        if (auto* hint = E().FindObjectOfType<Nestwork::PhaseHint>())
            if (auto* text = hint->GetComponent<engine::ui::Text>())
                if (text->GetText().empty() != manager->IsHouseComplete())
                    fault(manager->IsHouseComplete() ? "the house hint still shows with everything placed"
                                                     : "the house hint is blank with products to place");
        constexpr float kSlack = 0.02f;
        for (size_t i = 0; i < products.size(); ++i) {
            for (size_t j = i + 1; j < products.size(); ++j)
                if (products[i].f.Overlaps(products[j].f, kSlack))
                    fault(products[i].name + " overlaps " + products[j].name);
            for (const auto* group : {&pets, &boxes, &walls, &labels})
                for (const Thing& t : *group)
                    if (products[i].f.Overlaps(t.f, kSlack)) fault(products[i].name + " overlaps " + t.name);
        }
        for (size_t i = 0; i < pets.size(); ++i) {
            for (size_t j = i + 1; j < pets.size(); ++j)
                if (pets[i].f.Overlaps(pets[j].f, kSlack)) fault(pets[i].name + " overlaps " + pets[j].name);
            for (const auto* group : {&boxes, &walls})
                for (const Thing& t : *group)
                    if (pets[i].f.Overlaps(t.f, kSlack)) fault(pets[i].name + " overlaps " + t.name);
        }
    }

    std::set<std::string> faults;
    int checkedFrames = 0;
};

TEST_F(HouseOverlapTest, NoProductPetBoxOrWallStandsInsideAnotherOverTwentyLevels) {
    std::string error;
    ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
    auto* levels = TamberTemplate::Managers::LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    AutoplayOptions options;
    options.levels = static_cast<int>(levels->Levels.size());
    options.stepFrame = [this](engine::Engine& e, float dt) {
        e.Step(dt);
        auto* game = TamberTemplate::Managers::GameController::Instance();
        Check(game ? game->Level() + 1 : 0);
    };
    Autoplayer player(E(), options);
    const auto reports = player.Run();
    EXPECT_EQ(reports.size(), levels->Levels.size());
    for (const auto& r : reports) EXPECT_TRUE(r.won) << Autoplayer::FormatReport(r);
    EXPECT_GT(checkedFrames, 1000) << "house phases checked frame by frame";
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " overlaps:" << all;
}

}  // namespace
}  // namespace nestwork_test
