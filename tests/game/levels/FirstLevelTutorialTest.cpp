// The tutorial of the first level of the main scene, played by fingers: the finger stands over
// the cradle to swipe and moves on to the next one each time a cradle is in the truck.
#include <string>
#include <vector>

#include "engine/assets/SceneFiles.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/LevelController.h"
#include "support/GameTestFixture.h"
#include "template/data/LevelData.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/ui/CurtainController.h"
#include "template/ui/LevelStartUIController.h"

namespace nestwork_test {
namespace {

using Nestwork::Cradle;

// Loads the main scene and plays its first level with injected touches, one fixed 60 Hz frame at a
// time. Waiting is done by stepping the engine until a condition holds, so the time limits are
// simulated seconds, not wall-clock time. Finger and cradle positions are compared in screen space
// through the main camera, which is why the scene must be loaded and the camera at rest before
// anything is measured or swiped.
constexpr float kDt = 1.0f / 60.0f;

class FirstLevelTutorialTest : public GameTest {
protected:
    void Step() { E().Step(kDt); }
    // Tests the condition before each frame, so one that already holds costs no step, and once
    // more after the last frame. A limit of 1 second allows about 60 frames.
    bool StepUntil(const std::function<bool()>& pred, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }
    engine::InputSystem& Input() { return E().GetSystem<engine::InputSystem>(); }
    glm::vec2 ScreenOf(const glm::vec3& world) {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world));
    }
    engine::GameObject* Finger(const char* name) { return E().ActiveScene().Find(name); }
    glm::vec2 FingerCentre(const char* name) {
        // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre of the
        // rectangle.
        const auto corners = engine::ui::RectTransform::Of(*Finger(name))->GetWorldCorners();
        return glm::vec2((corners[0] + corners[2]) * 0.5f);
    }
    // Swipes the cradle towards the truck (its forward axis) and waits until it is collected.
    bool SwipeIntoTheTruck(Cradle* cradle) {
        const glm::vec3 p = cradle->PlateCollider()->WorldCenter();
        const glm::vec2 from = ScreenOf(p);
        // Projects a second point one unit ahead of the cradle to turn its world axis into a
        // screen direction; normalizing makes the swipe length independent of perspective.
        const glm::vec2 along = glm::normalize(ScreenOf(p + cradle->transform()->Forward()) - from);
        Input().InjectPress(0, from);
        Step();
        // Drags to 50, 100 and 150 pixels from the press point, each in its own frame, so the
        // input arrives as a movement and not as one jump.
        for (int i = 1; i <= 3; ++i) {
            Input().InjectMove(0, from + along * (50.0f * i));
            Step();
        }
        Input().InjectRelease(0);
        engine::Ref<Cradle> ref = cradle;
        // The cradle may be destroyed while stepping, so a Ref is tested first; an emptied Ref or
        // a disabled plate collider both count as collected.
        return StepUntil([&] { return !ref || !ref->PlateCollider()->IsEnabled(); }, 10.0f);
    }
};

TEST_F(FirstLevelTutorialTest, TheFingerStandsOverTheNextCradleUntilBothAreInTheTruck) {
    std::string error;
    ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
    auto* game = TamberTemplate::Managers::GameController::Instance();
    auto* levels = TamberTemplate::Managers::LevelManager::Instance();
    auto* curtain = TamberTemplate::UI::CurtainController::Instance();
    ASSERT_TRUE(game && levels && curtain);
    auto* start = E().FindObjectOfType<TamberTemplate::UI::LevelStartUIController>();
    ASSERT_NE(start, nullptr);
    // The level controller exists only after some frames, so it is fetched below, once this wait
    // has succeeded.
    ASSERT_TRUE(StepUntil(
        [&] {
            return levels->ActiveLevelController<Nestwork::LevelController>() && curtain->IsOpened() &&
                   start->IsActive();
        },
        5.0f));
    Nestwork::LevelController* level = levels->ActiveLevelController<Nestwork::LevelController>();
    ASSERT_TRUE(levels->ActiveLevelData()->hasTutorial);
    ASSERT_EQ(level->tutorialCradles.size(), 2u);
    Cradle* first = level->tutorialCradles[0].Get();
    Cradle* second = level->tutorialCradles[1].Get();

    // A touch on the level-start screen starts the run; the camera moves to the yard.
    Input().InjectPress(0, {540, 1850});
    Step();
    Input().InjectRelease(0);
    ASSERT_TRUE(StepUntil([&] { return game->IsGameStarted(); }, 1.0f));
    ASSERT_TRUE(StepUntil([&] { return Finger("Finger1")->ActiveSelf(); }, 3.0f)) << "the first finger shows";
    auto* brain = E().FindObjectOfType<engine::CameraBrain>();
    // ScreenOf uses the camera's current pose, so a blend still running would shift the distances
    // below and the swipes.
    ASSERT_TRUE(StepUntil([&] { return !brain->IsBlending(); }, 3.0f));
    EXPECT_FALSE(Finger("Finger2")->ActiveSelf());
    // The finger points at its cradle (its image stands just below the cradle on screen).
    EXPECT_LT(glm::distance(FingerCentre("Finger1"), ScreenOf(first->transform()->Position())), 100.0f);
    // The second finger is measured while still hidden: it must already stand at its cradle before
    // its turn comes.
    EXPECT_LT(glm::distance(FingerCentre("Finger2"), ScreenOf(second->transform()->Position())), 100.0f);

    ASSERT_TRUE(SwipeIntoTheTruck(first));
    // One more frame after the collection lets the tutorial switch fingers before they are
    // checked.
    Step();
    EXPECT_FALSE(Finger("Finger1")->ActiveSelf());
    EXPECT_TRUE(Finger("Finger2")->ActiveSelf()) << "the finger moved on to the second cradle";

    ASSERT_TRUE(SwipeIntoTheTruck(second));
    Step();
    EXPECT_FALSE(Finger("Finger1")->ActiveSelf());
    EXPECT_FALSE(Finger("Finger2")->ActiveSelf()) << "no finger once every tutorial cradle is in the truck";
}

}  // namespace
}  // namespace nestwork_test
