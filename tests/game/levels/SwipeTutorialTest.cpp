// The swipe tutorial: one finger per tutorial cradle, shown after the switch-on delay and moved
// on each time a cradle is emptied into the vehicle; on the real first level, played by fingers,
// the finger stands over the cradle to swipe and moves on to the next one.
#include <string>
#include <vector>

#include "../core/GameTestFixture.h"
#include "engine/assets/SceneFiles.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Selectable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameController.h"
#include "game/core/LevelController.h"
#include "game/core/LevelData.h"
#include "game/core/LevelManager.h"
#include "game/gameplay/Cradle.h"
#include "game/ui/CurtainController.h"
#include "game/ui/LevelStartUIController.h"
#include "game/ui/tutorial/SwipeTutorial.h"

namespace nestwork_test {
namespace {

using Nestwork::Cradle;
using TamberTemplate::UI::SwipeTutorial;

constexpr float kDt = 1.0f / 60.0f;

class SwipeTutorialTest : public GameTest {
protected:
    void Steps(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) E().Step(kDt);
    }

    // A tutorial with `fingers` finger objects (hidden) and `cradles` cradles to point at.
    void Build(int fingerCount, int cradleCount) {
        tutorial = Make<SwipeTutorial>("SwipeTutorial", [&](SwipeTutorial& t) {
            for (int i = 0; i < fingerCount; ++i) {
                engine::GameObject* f = E().ActiveScene().CreateObject("Finger" + std::to_string(i));
                f->SetActive(false);
                fingers.push_back(f);
                t.fingers.emplace_back(f);
            }
        });
        for (int i = 0; i < cradleCount; ++i) {
            engine::GameObject* go = E().ActiveScene().CreateObject("Cradle" + std::to_string(i));
            go->SetActive(false);
            go->AddComponent<engine::Selectable>();
            auto* cradle = go->AddComponent<Cradle>();
            cradle->plateCollider = go->AddComponent<engine::BoxCollider>();
            go->SetActive(true);
            cradles.emplace_back(cradle);
        }
    }
    std::vector<engine::Ref<Cradle>> List(std::initializer_list<int> indices) {
        std::vector<engine::Ref<Cradle>> out;
        for (int i : indices) out.push_back(cradles[i]);
        return out;
    }
    // "0", "2", "" ...: the indices of the fingers shown.
    std::string Shown() {
        std::string out;
        for (size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i]->ActiveSelf()) out += std::to_string(i);
        return out;
    }

    SwipeTutorial* tutorial = nullptr;
    std::vector<engine::GameObject*> fingers;
    std::vector<engine::Ref<Cradle>> cradles;
};

TEST_F(SwipeTutorialTest, TheFingerShowsAfterTheDelayAndMovesOnWithEachEmptiedCradle) {
    Build(3, 3);
    fingers[1]->SetActive(true);  // whatever was shown before the switch-on is hidden
    tutorial->SetActive(true, List({0, 1, 2}));
    EXPECT_EQ(Shown(), "");
    Steps(1.9f);
    EXPECT_EQ(Shown(), "");
    Steps(0.2f);
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(tutorial->CurrentIndex(), 0);
    EXPECT_EQ(tutorial->Total(), 3);

    const char* expected[] = {"1", "2", "", ""};  // the last cradle emptied hides every finger
    for (const char* shown : expected) {
        tutorial->NextFinger();
        Steps(0.05f);
        EXPECT_EQ(Shown(), shown) << "after NextFinger to index " << tutorial->CurrentIndex();
    }
    EXPECT_EQ(tutorial->CurrentIndex(), 4);
}

TEST_F(SwipeTutorialTest, EdgeCasesOfTheSwitchOn) {
    Build(3, 3);
    // Before any switch-on has finished its delay (index -1, total 0) the next finger is finger 0.
    tutorial->SetActive(true, List({0, 2, 0}));
    tutorial->NextFinger();
    EXPECT_EQ(Shown(), "0");
    // A cradle listed twice keeps the finger of its first occurrence: finger 0 again, finger 1 off.
    Steps(2.05f);
    EXPECT_EQ(Shown(), "0");
    EXPECT_EQ(tutorial->Total(), 3);

    // Switching off hides at once, but does not cancel an earlier switch-on still waiting.
    tutorial->SetActive(true, List({1, 2}));
    Steps(1.0f);
    tutorial->SetActive(false);
    EXPECT_EQ(Shown(), "");
    Steps(1.1f);
    EXPECT_EQ(Shown(), "0");  // finger 0 now belongs to cradle 1, the first of the new list
    EXPECT_EQ(tutorial->Total(), 2);

    // A switch-on without a list shows nothing and keeps index and total.
    tutorial->NextFinger();
    tutorial->SetActive(true);
    Steps(2.1f);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(tutorial->CurrentIndex(), 1);
    EXPECT_EQ(tutorial->Total(), 2);
}

TEST_F(SwipeTutorialTest, MoreCradlesThanFingersIsReportedAndTheExtraCradlesGetNone) {
    Build(2, 3);
    tutorial->SetActive(true, List({0, 1, 2}));
    Steps(2.1f);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "3 tutorial cradles but only 2 fingers"));
    EXPECT_EQ(Shown(), "0");
}

// ---------------------------------------------------------------------------------------------
// The first level of the main scene, played through fingers.

class FirstLevelTutorialTest : public GameTest {
protected:
    void Step() { E().Step(kDt); }
    bool StepUntil(const std::function<bool()>& pred, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }
    engine::InputSystem& Input() { return E().GetSystem<engine::InputSystem>(); }
    glm::vec2 ScreenOf(const glm::vec3& world) { return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world)); }
    engine::GameObject* Finger(const char* name) { return E().ActiveScene().Find(name); }
    glm::vec2 FingerCentre(const char* name) {
        const auto corners = engine::ui::RectTransform::Of(*Finger(name))->GetWorldCorners();
        return glm::vec2((corners[0] + corners[2]) * 0.5f);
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
    ASSERT_TRUE(StepUntil([&] { return levels->ActiveLevelController() && curtain->IsOpened() && start->IsActive(); }, 5.0f));
    Nestwork::LevelController* level = levels->ActiveLevelController();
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
    // The finger points at its cradle (its image stands just below the cradle on screen).
    EXPECT_LT(glm::distance(FingerCentre("Finger1"), ScreenOf(first->transform()->Position())), 100.0f);
    EXPECT_LT(glm::distance(FingerCentre("Finger2"), ScreenOf(second->transform()->Position())), 100.0f);

    ASSERT_TRUE(SwipeIntoTheTruck(first));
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
