// The event bridge (EventListener), the input gate (InputController) and the test controller
// (DummyPlayerController).
#include "engine/assets/AssetDatabase.h"
#include "engine/input/FingerDownDetector.h"
#include "support/GameTestFixture.h"
#include "template/controllers/DummyPlayerController.h"
#include "template/data/LevelData.h"
#include "template/helper/EventListener.h"
#include "template/managers/GameController.h"
#include "template/managers/InputController.h"
#include "template/managers/LevelManager.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Controllers::DummyPlayerController;
using TamberTemplate::Data::LevelData;
using TamberTemplate::Helper::EventListener;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::InputController;
using TamberTemplate::Managers::LevelManager;

// Fixture for components that react to GameController's notifications. Tests raise them directly
// or drive the game through its runs.
class EventBridgeTest : public GameTest {
protected:
    // Automatic starting is off, so a run begins only when a test asks for it.
    GameController* MakeGame() {
        return Make<GameController>("GameController", [](GameController& g) { g.autoStart = false; });
    }
    // Raises the notification of this type (0 .. 6, in EventTypes order).
    static void Raise(GameController& g, int type) {
        // The numbers are cast to EventTypes in the test below, so the order here has to match the
        // enum. A new type needs a case here and a larger count in that test.
        switch (type) {
            case 0:
                g.OnGameStarted.Raise();
                break;
            case 1:
                g.OnGameWin.Raise();
                break;
            case 2:
                g.OnGameLost.Raise();
                break;
            case 3:
                g.OnGameRestarted.Raise();
                break;
            case 4:
                g.OnNewLevelLoaded.Raise();
                break;
            case 5:
                // The values sent here and with the money notification are arbitrary; the
                // listeners count calls and do not look at them.
                g.OnLevelChanged.Raise(3);
                break;
            case 6:
                g.OnMoneyChanged.Raise(40);
                break;
        }
    }
};

TEST_F(EventBridgeTest, EachListenerForwardsOnlyItsNotification) {
    GameController* game = MakeGame();
    std::vector<int> invoked(7, 0);
    std::vector<EventListener*> listeners;
    for (int type = 0; type < 7; ++type)
        listeners.push_back(Make<EventListener>("listener", [&, type](EventListener& l) {
            l.EventType = static_cast<EventListener::EventTypes>(type);
            // The type is captured by value because the loop variable changes and is gone by the
            // time the event fires. The counters are captured by reference and outlive the raises.
            l.Event.AddListener([&invoked, type] { ++invoked[type]; });
        }));
    // Lets the listeners start before the first notification is raised.
    E().Step(1.0f / 60);
    for (int raised = 0; raised < 7; ++raised) {
        // Cleared for each notification, so the row must show exactly one 1, at the raised type,
        // and 0 elsewhere.
        std::fill(invoked.begin(), invoked.end(), 0);
        Raise(*game, raised);
        for (int type = 0; type < 7; ++type)
            EXPECT_EQ(invoked[type], type == raised ? 1 : 0) << raised << " " << type;
    }

    // Index 4 is the listener for a new level. Its subscription has to end with the object, or the
    // raise below would call into a destroyed component.
    engine::DestroyImmediate(listeners[4]->gameObject());
    std::fill(invoked.begin(), invoked.end(), 0);
    game->OnNewLevelLoaded.Raise();  // a destroyed bridge is not called
    EXPECT_EQ(invoked[4], 0);
}

TEST_F(EventBridgeTest, TheFingerDownDetectorIsOnFromANewLevelUntilAWin) {
    GameController* game = MakeGame();
    engine::GameObject* go = E().ActiveScene().CreateObject("Input");
    // Inactive while the components are added, so the controller wakes with the detector already
    // beside it.
    go->SetActive(false);
    auto* detector = go->AddComponent<engine::FingerDownDetector>();
    go->AddComponent<InputController>();
    go->SetActive(true);
    // Waking the controller turns the detector off; it waits for a level.
    EXPECT_FALSE(detector->IsEnabled());
    game->OnNewLevelLoaded.Raise();
    EXPECT_TRUE(detector->IsEnabled());
    // A win counts only during a run, so the run has to be started first.
    game->StartGame();
    game->WinGame();
    EXPECT_FALSE(detector->IsEnabled());

    Make<InputController>("lonely");  // a duplicate: destroys its own object, gates nothing
    // Gives the duplicate a frame to go. The raise after it shows that the first controller is
    // still subscribed and still gates its detector.
    E().Step(1.0f / 60);
    game->OnNewLevelLoaded.Raise();
    EXPECT_TRUE(detector->IsEnabled());
}

TEST_F(EventBridgeTest, TheTestControllerWinsEarnsThePriceAndLoadsOnlyOutsideRuns) {
    GameController* game = MakeGame();
    auto data = std::make_unique<LevelData>();
    data->levelName = "a";
    data->price = 25;
    // The database takes ownership of the data, so the test goes on with the pointer that Add
    // returns; the unique_ptr is empty after the move.
    LevelData* level = static_cast<LevelData*>(
        E().GetSystem<engine::AssetDatabase>().Add("levels/a.asset.json", std::move(data)));
    LevelManager* manager = Make<LevelManager>("LevelManager", [&](LevelManager& m) { m.Levels = {level}; });
    auto* dummy = Make<DummyPlayerController>("Dummy");
    // The manager needs frames to make its level active. The check after it matters because the
    // price credited on a win comes from that level.
    E().StepFrames(2);
    ASSERT_EQ(manager->ActiveLevelData(), level);

    dummy->StartGame();
    EXPECT_TRUE(game->IsGameStarted());
    dummy->WinGame();
    EXPECT_EQ(game->Money(), 25);
    dummy->WinGame();  // refused, yet the price is credited again
    EXPECT_EQ(game->Money(), 50);

    int loads = 0;
    // Added after the first level has loaded, so the count starts at 0 and shows only what the
    // test controller causes.
    game->OnNewLevelLoaded.Add([&] { ++loads; });
    dummy->StartGame();
    // Asked for during a run, so it is ignored. The same call after the loss has ended the run
    // loads once.
    dummy->LoadLevel();
    EXPECT_EQ(loads, 0);
    dummy->LostGame();
    EXPECT_FALSE(game->IsGameStarted());
    dummy->LoadLevel();
    EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace nestwork_test
