// The carry into the house as a player sees it, on the real main scene played by the automatic
// player: the workers are seen taking the boxes into the house; the house phase begins only once
// the last box is down on its place inside the house, in view, with the camera landed; the
// progress nodes appear only then; and no worker is drawn over the level title.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay/Autoplayer.h"
#include "engine/assets/SceneFiles.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameState.h"
#include "game/gameplay/House.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/ProductBox.h"
#include "game/gameplay/Worker.h"
#include "game/gameplay/WorkerManager.h"
#include "game/ui/UINodeHolder.h"
#include "support/GameTestFixture.h"
#include "template/controllers/CameraController.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/ui/LevelText.h"

namespace nestwork_test {
namespace {

using Nestwork::GameManager;
using Nestwork::GameState;
using Nestwork::Autoplay::Autoplayer;
using Nestwork::Autoplay::AutoplayOptions;
using TamberTemplate::Controllers::CameraController;

// Starts inside out (min at 1e9, max at -1e9), so the first point merged in sets both ends, and a
// rectangle that got no point still has min.x > max.x and reads as empty. Overlaps uses strict
// comparisons: spans of 0 to 10 and 10 to 20 share an edge and do not overlap.
struct ScreenRect {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    bool Empty() const { return min.x > max.x; }
    bool Overlaps(const ScreenRect& o) const {
        return !Empty() && !o.Empty() && min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// The screen rectangle an object's drawn parts cover (empty when nothing is in front of the camera).
ScreenRect OnScreen(const engine::Camera& camera, const engine::GameObject& object) {
    ScreenRect r;
    for (engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->IsEnabled() || !renderer->gameObject()->ActiveInHierarchy()) continue;
        const engine::Bounds b = renderer->WorldBounds();
        // The three bits of i pick max or min for x, y and z: i = 5 (binary 101) gives max x, min
        // y, max z. Merging the projected corners gives a rectangle that can be larger than the
        // drawn outline.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? b.Max().x : b.Min().x, (i & 2) ? b.Max().y : b.Min().y,
                                   (i & 4) ? b.Max().z : b.Min().z);
            const glm::vec3 s = camera.WorldToScreenPoint(corner);
            // A corner at or behind the camera plane has no meaningful screen position and would
            // stretch the rectangle wrongly.
            if (s.z <= 0.0f) continue;
            r.min = glm::min(r.min, glm::vec2(s));
            r.max = glm::max(r.max, glm::vec2(s));
        }
    }
    return r;
}

class CarryIntoHouseTest : public GameTest {
protected:
    // Runs after a stepped frame and sorts it by phase: not started, vehicle phase, or the first
    // frame past it. A missing object ends the check silently, so the test also counts what was
    // observed.
    void Check() {
        auto* manager = GameManager::Instance();
        auto* game = TamberTemplate::Managers::GameController::Instance();
        auto* cameras = CameraController::Instance();
        auto* levels = TamberTemplate::Managers::LevelManager::Instance();
        auto* level = levels ? levels->ActiveLevelController<Nestwork::LevelController>() : nullptr;
        auto* workers = Nestwork::WorkerManager::Instance();
        auto* nodes = Nestwork::UINodeHolder::Instance();
        engine::Camera* camera = cameras ? cameras->MainCamera() : nullptr;
        if (!manager || !game || !cameras || !level || !workers || !nodes || !camera) return;
        const int number = game->Level() + 1;
        // The set keeps a repeated message once, so a fault lasting many frames is reported once
        // per level.
        auto fault = [&](const std::string& what) { faults.insert("level " + std::to_string(number) + ": " + what); };
        Nestwork::House* house = level->house();
        if (!house) return;
        // Measured in the house's own space, so the house may be moved or turned; the area is 16
        // by 12 local units and height is ignored.
        auto insideHouse = [&](const glm::vec3& world) {
            const glm::vec3 local = house->transform()->InverseTransformPoint(world);
            return std::abs(local.x) < 8.0f && std::abs(local.z) < 6.0f;
        };

        if (!game->IsGameStarted()) {
            _wasHouse = false;
            return;
        }
        if (manager->State() == GameState::Vehicle) {
            _wasHouse = false;
            // The counter moves only on frames where nodes exist, because && stops at a zero
            // count. It reads 0, then 1, then 2, so the first two such frames pass and the third
            // is a fault.
            if (nodes->NodeCount() > 0 && _vehicleFrames++ > 1) fault("progress nodes show before the house phase");
            // Nobody is drawn over the level title.
            if (title) {
                const auto corners = title->GetWorldCorners();
                // Corners 0 and 2 are diagonal opposites, which is enough to span the title. They
                // are compared directly with WorldToScreenPoint results, so both must be in the
                // same screen units.
                ScreenRect t{glm::vec2(corners[0]), glm::vec2(corners[2])};
                for (auto& w : workers->Workers())
                    if (w && OnScreen(*camera, *w->gameObject()).Overlaps(t)) fault("a worker walks across the level title");
            }
            // The carry is seen: a worker with its box inside the house, in view.
            for (auto& w : workers->Workers())
                if (w && w->GetProductBox() && insideHouse(w->transform()->Position()) &&
                    CameraController::IsPositionInCameraField(w->transform()->Position()))
                    carrySeen.insert(number);
            return;
        }
        _vehicleFrames = 0;
        // Later frames of the same house phase stop here; the flag is cleared again before the run
        // starts or in the vehicle phase, which arms the check for the next level.
        if (_wasHouse) return;
        _wasHouse = true;
        // The first frame of the house phase.
        ++houseStarts;
        engine::CameraBrain* brain = cameras->brain.Get();
        if (!brain || brain->IsBlending()) fault("the house phase began while the camera was still moving");
        if (nodes->NodeCount() != level->boxCount) fault("the progress nodes are not all there once the camera landed");
        for (Nestwork::ProductBox* box : level->GetComponentsInChildren<Nestwork::ProductBox>()) {
            const glm::vec3 at = box->transform()->Position();
            engine::Transform* placement = box->boxPlacement.Get();
            // The distance includes height, so a box still above its place by more than 0.02
            // fails, as does one with no placement set.
            if (!placement || glm::distance(at, placement->Position()) > 0.02f)
                fault("box " + box->gameObject()->Name() + " was not down on its place when the house phase began");
            if (!insideHouse(at)) fault("box " + box->gameObject()->Name() + " was outside the house");
            if (!CameraController::IsPositionInCameraField(at))
                fault("box " + box->gameObject()->Name() + " was out of view");
        }
    }

    // Set by the test before the player runs; while it is null the title check is skipped.
    engine::ui::RectTransform* title = nullptr;
    std::set<std::string> faults;
    std::set<int> carrySeen;
    int houseStarts = 0;

private:
    bool _wasHouse = false;
    int _vehicleFrames = 0;
};

TEST_F(CarryIntoHouseTest, TheHousePhaseBeginsOnlyOnceTheLastBoxIsInsideInViewAndTheCameraHasLanded) {
    std::string error;
    ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
    auto* levels = TamberTemplate::Managers::LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    auto* text = E().FindObjectOfType<TamberTemplate::UI::LevelText>();
    ASSERT_NE(text, nullptr);
    title = engine::ui::RectTransform::Of(*text->gameObject());
    ASSERT_NE(title, nullptr);

    AutoplayOptions options;
    options.levels = 20;
    // The engine steps first, so Check sees the state the frame ended in.
    options.stepFrame = [this](engine::Engine& e, float dt) {
        e.Step(dt);
        Check();
    };
    Autoplayer player(E(), options);
    const auto reports = player.Run();
    ASSERT_EQ(static_cast<int>(reports.size()), options.levels);
    for (const auto& r : reports) EXPECT_TRUE(r.won) << Autoplayer::FormatReport(r);
    // An empty fault list proves nothing if Check kept returning early, so the house phase must
    // have been seen to start 20 times, and the carry below on 20 different levels.
    EXPECT_EQ(houseStarts, options.levels);
    EXPECT_EQ(static_cast<int>(carrySeen.size()), options.levels) << "levels where a box was seen carried in";
    std::string all;
    // Faults come out in text order, not level order: "level 10:" sorts before "level 1:" and
    // "level 2:".
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace
}  // namespace nestwork_test
