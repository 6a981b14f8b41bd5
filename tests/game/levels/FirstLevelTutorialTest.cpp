// The tutorial of the first level of the main scene, played by fingers: the finger strokes the
// cradle to swipe along its axis towards the belt, over and over, and moves on to the next one
// each time a cradle is in the truck.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneFiles.h"
#include "engine/assets/Template.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "sdk/haptics/Haptics.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/LevelController.h"
#include "support/GameTestFixture.h"
#include "template/data/LevelData.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/ui/CurtainController.h"
#include "template/ui/LevelStartUIController.h"
#include "template/ui/SwipeTutorial.h"

namespace nestwork_test {
namespace {

using Nestwork::Cradle;

constexpr float DT = 1.0f / 60.0f;

class FirstLevelTutorialTest : public GameTest {
protected:
    void Step() { E().Step(DT); }
    bool StepUntil(const std::function<bool()>& pred, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / DT); ++i) {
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
        const auto corners = engine::ui::RectTransform::Of(*Finger(name))->GetWorldCorners();
        return glm::vec2((corners[0] + corners[2]) * 0.5f);
    }
    // Watches the shown finger for two strokes: its image must stay on the line of the cradle's
    // axis on screen, start on the cradle and travel the `way` the cradle can go.
    void ExpectStrokeAlong(const char* finger, Cradle* cradle, glm::vec3 way) {
        const glm::vec2 at = ScreenOf(cradle->transform()->Position());
        const glm::vec2 axis = glm::normalize(ScreenOf(cradle->transform()->Position() + way) - at);
        std::vector<glm::vec2> seen;
        for (int i = 0; i < 200; ++i) {
            Step();
            if (Finger(finger)->ActiveSelf()) seen.push_back(FingerCentre(finger));
        }
        ASSERT_GT(seen.size(), 100u) << finger << " shows while its cradle waits";
        float least = 1e9f, most = -1e9f, across = 0.0f;
        for (glm::vec2 p : seen) {
            const glm::vec2 d = p - seen.front();
            const float along = glm::dot(d, axis);
            least = std::min(least, along);
            most = std::max(most, along);
            across = std::max(across, std::abs(axis.x * d.y - axis.y * d.x));
        }
        EXPECT_GT(most - least, 150.0f) << finger << " strokes a long way";
        EXPECT_LT(across, 12.0f) << finger << " keeps to the cradle's axis";
        // Where it goes is the way to the belt: its farthest point lies along `way` from its nearest.
        glm::vec2 nearest = seen.front();
        for (glm::vec2 p : seen)
            if (glm::distance(p, at) < glm::distance(nearest, at)) nearest = p;
        EXPECT_LT(glm::distance(nearest, at), 100.0f) << finger << " starts on its cradle";
        glm::vec2 farthest = nearest;
        for (glm::vec2 p : seen)
            if (glm::distance(p, nearest) > glm::distance(farthest, nearest)) farthest = p;
        EXPECT_GT(glm::dot(farthest - nearest, axis), 150.0f) << finger << " strokes towards the belt";
    }
    // Swipes the cradle towards the truck (its forward axis) and waits until it is collected.
    bool SwipeIntoTheTruck(Cradle* cradle) {
        const glm::vec3 p = cradle->PlateCollider()->WorldCenter();
        const glm::vec2 from = ScreenOf(p);
        const glm::vec2 along = glm::normalize(ScreenOf(p + cradle->transform()->Forward()) - from);
        Input().InjectPress(0, from);
        Step();
        for (int i = 1; i <= 3; ++i) {
            Input().InjectMove(0, from + along * (50.0f * i));
            Step();
        }
        Input().InjectRelease(0);
        engine::Ref<Cradle> ref = cradle;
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
    ASSERT_TRUE(StepUntil([&] { return !brain->IsBlending(); }, 3.0f));
    EXPECT_FALSE(Finger("Finger2")->ActiveSelf());
    // The finger strokes its cradle forward, the way to the belt, and goes on until the swipe.
    ExpectStrokeAlong("Finger1", first, first->transform()->Forward());

    ASSERT_TRUE(SwipeIntoTheTruck(first));
    Step();
    EXPECT_FALSE(Finger("Finger1")->ActiveSelf());
    EXPECT_TRUE(Finger("Finger2")->ActiveSelf()) << "the finger moved on to the second cradle";
    ExpectStrokeAlong("Finger2", second, second->transform()->Forward());

    ASSERT_TRUE(SwipeIntoTheTruck(second));
    Step();
    EXPECT_FALSE(Finger("Finger1")->ActiveSelf());
    EXPECT_FALSE(Finger("Finger2")->ActiveSelf()) << "no finger once every tutorial cradle is in the truck";
}

// Each of the first three levels teaches one more way to swipe: the hand strokes the way its
// cradle can reach the belt (level 1 forward, level 2 sideways once a neighbour has gone, level 3
// backwards), and a cradle boxed in on both sides gets no stroke.
TEST_F(FirstLevelTutorialTest, TheFirstThreeLevelsTeachForwardSidewaysAndBackwards) {
    std::string error;
    ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
    auto* levels = TamberTemplate::Managers::LevelManager::Instance();
    ASSERT_TRUE(levels && levels->Levels.size() >= 3);
    ASSERT_TRUE(StepUntil([&] { return levels->LevelIsLoaded(); }, 5.0f));
    // Only one level at a time in the physics world: the loaded first level goes.
    engine::DestroyImmediate(levels->ActiveLevelController<Nestwork::LevelController>()->gameObject());
    auto build = [&](int index) {
        engine::GameObject* root = engine::Instantiate(*levels->Levels[index]->levelPrefab.Get());
        Step();
        Step();
        return root->GetComponent<Nestwork::LevelController>();
    };
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-3f; };

    Nestwork::LevelController* second = build(1);
    ASSERT_EQ(second->tutorialCradles.size(), 2u);
    Cradle* a = second->tutorialCradles[0].Get();
    Cradle* sideways = second->tutorialCradles[1].Get();
    EXPECT_TRUE(near(a->WayToBelt(), a->transform()->Forward())) << "first the way already taught";
    EXPECT_TRUE(near(sideways->WayToBelt(), glm::vec3(0.0f))) << "boxed in by its neighbours";
    const glm::vec3 towardsA = glm::normalize(a->transform()->Position() - sideways->transform()->Position());
    engine::DestroyImmediate(a->gameObject());
    Step();
    Step();
    EXPECT_TRUE(near(sideways->WayToBelt(), towardsA)) << "sideways, where the first cradle was";
    EXPECT_LT(std::abs(glm::dot(sideways->WayToBelt(), glm::vec3(0, 0, 1))), 1e-3f);
    engine::DestroyImmediate(second->gameObject());

    Nestwork::LevelController* third = build(2);
    ASSERT_EQ(third->tutorialCradles.size(), 1u);
    Cradle* back = third->tutorialCradles[0].Get();
    EXPECT_TRUE(near(back->WayToBelt(), -back->transform()->Forward())) << "backwards, away from the truck";
}

// A swipe across a cradle's axis does not move it: it shakes ("can't go that way") with a failure
// haptic and stays where it was; a swipe along the axis then slides it.
TEST_F(FirstLevelTutorialTest, ASwipeAcrossTheAxisShakesTheCradleAndLeavesItInPlace) {
    std::string error;
    ASSERT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
    auto* game = TamberTemplate::Managers::GameController::Instance();
    auto* levels = TamberTemplate::Managers::LevelManager::Instance();
    auto* curtain = TamberTemplate::UI::CurtainController::Instance();
    auto* start = E().FindObjectOfType<TamberTemplate::UI::LevelStartUIController>();
    ASSERT_TRUE(StepUntil(
        [&] {
            return levels->ActiveLevelController<Nestwork::LevelController>() && curtain->IsOpened() &&
                   start->IsActive();
        },
        5.0f));
    Input().InjectPress(0, {540, 1850});
    Step();
    Input().InjectRelease(0);
    ASSERT_TRUE(StepUntil([&] { return game->IsGameStarted(); }, 1.0f));
    auto* brain = E().FindObjectOfType<engine::CameraBrain>();
    Step();
    ASSERT_TRUE(StepUntil([&] { return !brain->IsBlending(); }, 3.0f));
    Cradle* cradle = levels->ActiveLevelController<Nestwork::LevelController>()->tutorialCradles[0].Get();
    const glm::vec3 home = cradle->transform()->Position();
    const glm::vec3 p = cradle->PlateCollider()->WorldCenter();
    const glm::vec2 from = ScreenOf(p);
    const glm::vec2 along = glm::normalize(ScreenOf(p + cradle->transform()->Forward()) - from);
    const glm::vec2 across(-along.y, along.x);
    sdk::Haptics::ClearPlayed();
    Input().InjectPress(0, from);
    Step();
    for (int i = 1; i <= 3; ++i) {
        Input().InjectMove(0, from + across * (40.0f * i) + along * (5.0f * i));
        Step();
    }
    Input().InjectRelease(0);
    Step();
    EXPECT_FALSE(cradle->IsMoving()) << "a swipe across the axis does not slide the cradle";
    EXPECT_TRUE(cradle->IsShaking());
    const auto& haptics = sdk::Haptics::Played();
    EXPECT_NE(std::find(haptics.begin(), haptics.end(), sdk::HapticPreset::Failure), haptics.end());
    float farthest = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            farthest = std::max(farthest, glm::distance(cradle->transform()->Position(), home));
            return !cradle->IsShaking();
        },
        2.0f));
    EXPECT_GT(farthest, 0.03f) << "the shake is seen";
    EXPECT_LT(farthest, 0.3f) << "and small";
    EXPECT_LT(glm::distance(cradle->transform()->Position(), home), 1e-3f) << "back where it was";
    EXPECT_TRUE(SwipeIntoTheTruck(cradle)) << "a swipe along the axis still slides it";
}

}  // namespace
}  // namespace nestwork_test
