// GameController: saved progress and its version guard, runs, money, level changes, the input
// gate and the debug texts.
#include <climits>

#include "engine/gui/GuiSystem.h"
#include "engine/input/TouchInput.h"
#include "engine/prefs/Preferences.h"
#include "support/GameTestFixture.h"
#include "template/managers/GameController.h"
#include "template/sdk/RemoteParameters.h"

namespace nestwork_test {
namespace {

using engine::LogLevel;
using TamberTemplate::Managers::GameController;

// Each test makes a GameController, drives it by direct calls and checks four things: its state,
// the preference store, the log and the reported level events. The controller reads its saved data
// while it is being made, so a test that needs old progress writes it to Prefs() before
// MakeController(). StartEngine() plays a relaunch: the store keeps its data, but the test has to
// make a new controller and drop the old pointer. Most checks need no frame; only auto-start and
// the debug overlay are stepped.
class GameControllerTest : public GameTest {
protected:
    // Fields that matter during loading, such as clearDataForOldVersions, must be set in `setup`.
    // Set through the returned pointer they would come too late, as the saved data has been read
    // by then.
    GameController* MakeController(const std::function<void(GameController&)>& setup = {}) {
        return Make<GameController>("GameController", setup);
    }
    engine::Preferences& Prefs() { return E().Prefs(); }
    const std::string& Version() { return E().Application().version; }
};

TEST_F(GameControllerTest, FirstLaunchStartsAtLevelZeroAndReportsLevelOne) {
    GameController* game = MakeController();
    EXPECT_EQ(game->Level(), 0);
    EXPECT_EQ(game->Money(), 0);
    EXPECT_TRUE(game->IsFirstSession());
    // The running version is stored by the launch itself, before any run, money or level change.
    EXPECT_EQ(Prefs().GetString(GameController::VERSION_SAVE_KEY), Version());

    game->StartGame();
    EXPECT_TRUE(game->IsGameStarted());
    // Levels count from 0 in memory and in the store but from 1 in reports, so level 0 is reported
    // as 1.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"level_started 1"}));
}

TEST_F(GameControllerTest, ProgressSurvivesARelaunch) {
    GameController* game = MakeController();
    game->EarnMoney(120);
    game->IncreaseLevel();
    game->IncreaseLevel();

    // Nothing above asks for a save: the money and both level steps must have reached the store
    // through the calls themselves or the shutdown.
    StartEngine();
    game = MakeController();
    EXPECT_EQ(game->Level(), 2);
    EXPECT_EQ(game->Money(), 120);
    EXPECT_FALSE(game->IsFirstSession());
}

// One row of the version guard: what the store holds before the launch, whether wiping is asked
// for, and whether the data should be gone afterwards.
struct VersionCase {
    const char* name;
    bool saveVersion;
    bool otherVersion;  // saved version differs from the running one
    bool clearDataForOldVersions;
    bool wiped;
};
// GoogleTest finds this overload by argument type and prints the row's name in failures instead of
// its raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name;
}

class SavedVersionGuardTest : public GameControllerTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(SavedVersionGuardTest, WipesOnlyDataOfAnotherVersionWhenAsked) {
    const VersionCase& c = GetParam();
    Prefs().SetInt(GameController::LevelSaveKey, 4);
    Prefs().SetInt(GameController::MoneySaveKey, 75);
    // A key the controller does not own: it shows that the wipe clears the whole store, not just
    // the level and the money.
    Prefs().SetString("unlocked_items", "dog_1");
    if (c.saveVersion)
        Prefs().SetString(GameController::VERSION_SAVE_KEY, c.otherVersion ? "0.0.0-old" : Version());

    GameController* game =
        MakeController([&](GameController& g) { g.clearDataForOldVersions = c.clearDataForOldVersions; });

    EXPECT_EQ(game->Level(), c.wiped ? 0 : 4);
    EXPECT_EQ(game->Money(), c.wiped ? 0 : 75);
    // A wiped store counts as a first session again. Saved progress without a version does not, so
    // the NoVersionSaved row expects false.
    EXPECT_EQ(game->IsFirstSession(), c.wiped);
    EXPECT_EQ(Prefs().HasKey("unlocked_items"), !c.wiped);
    // False only for the SameVersion row, where the saved text already equals the running version.
    // When another version's data is kept because no wipe was asked for, the version is still
    // brought up to date.
    const bool versionRewritten = !c.saveVersion || c.wiped || !c.clearDataForOldVersions;
    EXPECT_EQ(Prefs().GetString(GameController::VERSION_SAVE_KEY),
              versionRewritten ? Version() : (c.otherVersion ? "0.0.0-old" : Version()));
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedVersionGuardTest,
                         ::testing::Values(VersionCase{"NoVersionSaved", false, false, true, false},
                                           VersionCase{"SameVersion", true, false, true, false},
                                           VersionCase{"OtherVersion", true, true, true, true},
                                           VersionCase{"OtherVersionKeptWhenNotAsked", true, true, false,
                                                       false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An unreadable level falls back to 0 in memory, but the launch does not overwrite the stored
// text. The session is not a first one either, since something was saved.
TEST_F(GameControllerTest, ASavedLevelOfTheWrongTypeIsReportedAndLeftInPlace) {
    Prefs().SetString(GameController::LevelSaveKey, "seven");
    GameController* game = MakeController();
    EXPECT_EQ(game->Level(), 0);
    EXPECT_FALSE(game->IsFirstSession());
    EXPECT_TRUE(Logged(LogLevel::Error, "\"game_level\" is not a whole number"));
    EXPECT_EQ(Prefs().GetString(GameController::LevelSaveKey), "seven");
}

TEST_F(GameControllerTest, SpendMoneySucceedsWithExactlyTheHeldAmountAndFailsBeyond) {
    GameController* game = MakeController();
    std::vector<int> raised;
    game->OnMoneyChanged.Add([&](int money) { raised.push_back(money); });
    game->EarnMoney(30);

    EXPECT_TRUE(game->SpendMoney(30));
    EXPECT_EQ(game->Money(), 0);
    EXPECT_FALSE(game->SpendMoney(1));
    EXPECT_EQ(game->Money(), 0);
    // One event for the earning and one for the accepted spend; the refused spend of 1 raises
    // nothing.
    EXPECT_EQ(raised, (std::vector<int>{30, 0}));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs().GetInt(GameController::MoneySaveKey, -1), 0);
}

TEST_F(GameControllerTest, MoneyAndLevelsAtTheEdgeSaturateInsteadOfWrapping) {
    // Sums are clamped at both ends of int. INT_MAX - 10 plus 100 would pass the top by 90 and is
    // held at INT_MAX; INT_MIN + 5 minus 100 is held at INT_MIN.
    const struct {
        int saved;
        int earned;
        int money;
    } moneyCases[] = {
        {INT_MAX - 10, 100, INT_MAX},  // wrapped to a negative sum, and was saved so
        {INT_MAX, INT_MAX, INT_MAX},
        {100, -40, 60},                // spending through EarnMoney still works
        {INT_MIN + 5, -100, INT_MIN},
    };
    for (const auto& c : moneyCases) {
        SCOPED_TRACE(c.saved);
        StartEngine();
        Prefs().SetInt(GameController::MoneySaveKey, c.saved);
        GameController* game = MakeController();
        game->EarnMoney(c.earned);
        EXPECT_EQ(game->Money(), c.money);
        // Read with the controller still alive, so EarnMoney itself writes the clamped sum to the
        // store.
        EXPECT_EQ(Prefs().GetInt(GameController::MoneySaveKey, 0), c.money);
    }
    // A saved level of INT_MAX: held to the last level number, whose number still fits.
    StartEngine();
    Prefs().SetInt(GameController::LevelSaveKey, INT_MAX);
    GameController* game = MakeController();
    EXPECT_EQ(game->Level(), GameController::MAX_LEVEL);
    EXPECT_TRUE(Logged(LogLevel::Warning, "beyond the last level number"));
    // At the last level a further increase has no effect, and the SetLevel below is held to the
    // same limit rather than refused as a negative level is.
    game->IncreaseLevel();
    EXPECT_EQ(game->Level(), GameController::MAX_LEVEL);
    game->SetLevel(INT_MAX);
    EXPECT_EQ(game->Level(), GameController::MAX_LEVEL);
    game->StartGame();
    // The report adds one to the level, so MAX_LEVEL has to be INT_MAX - 1 for this number to fit
    // an int.
    EXPECT_EQ(Reports().back(), "level_started 2147483647");
}

TEST_F(GameControllerTest, RunStateChangesOnceAndListenersSeeTheStateBeforeTheChange) {
    GameController* game = MakeController();
    std::vector<std::string> seen;
    // The listeners record the flag as they see it: OnGameStarted is raised before the flag goes
    // on, OnGameWin before it goes off. Listeners that ask IsGameStarted() depend on this order.
    game->OnGameStarted.Add(
        [&] { seen.push_back(std::string("started while ") + (game->IsGameStarted() ? "on" : "off")); });
    game->OnGameWin.Add(
        [&] { seen.push_back(std::string("won while ") + (game->IsGameStarted() ? "on" : "off")); });
    game->OnGameLost.Add([&] { seen.push_back("lost"); });

    game->StartGame();
    game->StartGame();
    EXPECT_TRUE(Logged(LogLevel::Error,
                       "Game is already started. You can not start the game after it is started already"));
    game->WinGame();
    EXPECT_FALSE(game->IsGameStarted());
    // The first win has ended the run, so a second win and a loss are both refused, and neither
    // adds an event or a report.
    game->WinGame();
    EXPECT_TRUE(Logged(LogLevel::Error, "Gameplay is not started you can not trigger win game action"));
    game->LostGame();
    EXPECT_TRUE(Logged(LogLevel::Error, "Gameplay is not started you can not trigger lost game action"));
    // A new run may start on the same level, with no level change in between.
    game->StartGame();
    game->LostGame();

    EXPECT_EQ(seen,
              (std::vector<std::string>{"started while off", "won while on", "started while off", "lost"}));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"level_started 1", "level_completed 1", "level_started 1",
                                                   "level_failed 1"}));
    EXPECT_EQ(game->Level(), 0);  // winning does not change the level
}

// The started flag is still off while OnGameStarted is raised, so it cannot stop this inner call
// by itself. Without a refusal here the listener and StartGame would call each other without end.
TEST_F(GameControllerTest, AStartFromInsideOnGameStartedIsRefused) {
    GameController* game = MakeController();
    int starts = 0;
    game->OnGameStarted.Add([&] {
        ++starts;
        game->StartGame();
    });
    game->StartGame();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"level_started 1"}));
}

TEST_F(GameControllerTest, LevelChangesAreRefusedDuringARunExceptSetLevel) {
    GameController* game = MakeController();
    std::vector<std::string> events;
    game->OnLevelChanged.Add([&](int level) { events.push_back("changed " + std::to_string(level)); });
    game->OnGameRestarted.Add([&] { events.push_back("restarted"); });

    game->IncreaseLevel();
    // A reload raises OnLevelChanged with the unchanged level and then OnGameRestarted, which
    // gives the second "changed 1" and "restarted" in the list below.
    game->ReloadLevel();
    game->StartGame();
    game->IncreaseLevel();
    EXPECT_TRUE(
        Logged(LogLevel::Error, "Gameplay is continuing You can not increase level during a gameplay"));
    // Refused during the run: it adds neither event. SetLevel(5) is accepted in the same run, and
    // SetLevel(-1) leaves the level at 5.
    game->ReloadLevel();
    game->SetLevel(5);
    game->SetLevel(-1);
    EXPECT_TRUE(Logged(LogLevel::Error, "SetLevel(-1) refused"));

    EXPECT_EQ(events, (std::vector<std::string>{"changed 1", "changed 1", "restarted", "changed 5"}));
    EXPECT_EQ(game->Level(), 5);
    EXPECT_EQ(Prefs().GetInt(GameController::LevelSaveKey, -1), 5);
}

TEST_F(GameControllerTest, AutoStartStartsARunAtEveryNewLevel) {
    GameController* game = MakeController();
    // Without this frame the event below would have no listener yet and no run would start.
    E().Step(1.0f / 60);  // Start: StartGame joins OnNewLevelLoaded
    game->OnNewLevelLoaded.Raise();
    EXPECT_TRUE(game->IsGameStarted());

    GameController* manual = nullptr;
    StartEngine();
    manual = MakeController([](GameController& g) { g.autoStart = false; });
    E().Step(1.0f / 60);
    manual->OnNewLevelLoaded.Raise();
    EXPECT_FALSE(manual->IsGameStarted());
}

TEST_F(GameControllerTest, ClearSaveDataAndAutoSaveOffWipeTheStoreButNotMemory) {
    GameController* game = MakeController();
    game->EarnMoney(10);
    game->ClearSaveData();
    // Clearing touches the store only; the running game keeps its 10.
    EXPECT_EQ(game->Money(), 10);
    EXPECT_FALSE(Prefs().HasKey(GameController::MoneySaveKey));

    // Earning writes the money key again, so the checks below show that a controller destroyed
    // with autoSave off removes it, along with the version.
    game->EarnMoney(5);
    game->autoSave = false;
    engine::DestroyImmediate(game->gameObject());
    EXPECT_FALSE(Prefs().HasKey(GameController::MoneySaveKey));
    EXPECT_FALSE(Prefs().HasKey(GameController::VERSION_SAVE_KEY));
}

TEST_F(GameControllerTest, InputGateOpensOnlyDuringRuns) {
    // The input has to exist before the controller, which looks for it while being made and closes
    // the gate at once.
    engine::TouchInput* input = E().ActiveScene().CreateObject("Input")->AddComponent<engine::TouchInput>();
    GameController* game = MakeController([](GameController& g) { g.allowInputOnlyInGameplay = true; });
    EXPECT_FALSE(input->IsEnabled());
    EXPECT_EQ(E().Application().targetFrameRate, 60);
    EXPECT_EQ(E().Application().vSyncCount, 0);
    game->StartGame();
    EXPECT_TRUE(input->IsEnabled());
    game->WinGame();
    EXPECT_FALSE(input->IsEnabled());
}

TEST_F(GameControllerTest, AMissingTouchInputIsReported) {
    MakeController();
    // Other tests here run without a TouchInput too and log this error, so checks on the log name
    // the message they expect.
    EXPECT_TRUE(Logged(LogLevel::Error, "there is no TouchInput component in the scene"));
}

TEST_F(GameControllerTest, DebugTexts) {
    GameController* game = MakeController();
    EXPECT_EQ(game->VersionText(), "v " + Version());
    EXPECT_EQ(game->RunStateText(), "Gameplay is started: False");
    // Before the first frame there is no time to divide by, and the rate is shown as 0.
    EXPECT_EQ(game->FrameTimeText(), "0.0 ms (0 fps)");
    game->StartGame();
    EXPECT_EQ(game->RunStateText(), "Gameplay is started: True");
}

TEST_F(GameControllerTest, TheDebugOverlayShowsOnlyInDebugMode) {
    auto* parameters = Make<TamberTemplate::SDK::RemoteParameters>("RemoteParameters");
    MakeController();
    E().Step(0.02f);
    EXPECT_TRUE(E().GetSystem<engine::GuiSystem>().LastFrame().items.empty());

    // The same controller picks the switch up on the next frame, so the mode is read while running
    // and not just at load.
    parameters->isDebugMode = true;
    E().Step(0.02f);
    const auto& items = E().GetSystem<engine::GuiSystem>().LastFrame().items;
    // An ASSERT, because the lines below index the items and must not run on a shorter list.
    ASSERT_EQ(items.size(), 3u);
    const float w = 1080.0f, h = 1920.0f;
    EXPECT_EQ(items[0].text, "v " + Version());
    EXPECT_EQ(items[0].style.alignment, engine::TextAnchor::LowerCenter);
    EXPECT_FLOAT_EQ(items[0].rect.y, 0.95f * h);
    // 0.02 of 1920 is 38.4: this height keeps the fraction, while the font size and the height of
    // the frame-time text are a whole 38.
    EXPECT_FLOAT_EQ(items[0].rect.height, 0.02f * h);
    // 20 ms times 0.1 is 2 ms, and 1000 / 2 is 500 fps. The step before debug mode added no
    // sample; with it the value would be 3.8 ms.
    EXPECT_EQ(items[1].text, "2.0 ms (500 fps)");  // one sample of 20 ms, smoothed by 0.1
    EXPECT_EQ(items[1].style.alignment, engine::TextAnchor::UpperLeft);
    EXPECT_EQ(items[2].text, "Gameplay is started: False");
    EXPECT_EQ(items[2].style.alignment, engine::TextAnchor::UpperRight);
    for (const auto& item : items) {
        EXPECT_EQ(item.style.fontSize, 38);
        EXPECT_EQ(item.style.textColor, engine::Color(0, 0, 0.5f, 1));
        EXPECT_EQ(item.rect.width, w);
    }
    EXPECT_EQ(items[1].rect.height, 38.0f);
}


// What the next launch opens after the first level's run ended one way or another; the win pays
// 50 through an OnGameWin listener (as the level reward does).
struct WinCase {
    const char* name;
    std::function<void(GameController&)> after;  // what happened after the run, before the quit
    bool won;
    int level;  // the level the next launch opens
};
void PrintTo(const WinCase& c, std::ostream* os) {
    *os << c.name;
}

class WinSavedTest : public GameControllerTest, public ::testing::WithParamInterface<WinCase> {};

// A win stores the next level at once, so quitting right after it opens level 1. The first
// IncreaseLevel after the win leads to that same level 1, not 2; the second gives 2. SetLevel
// replaces what the win stored, even when it names the level just played.
INSTANTIATE_TEST_SUITE_P(
    Ends, WinSavedTest,
    ::testing::Values(WinCase{"WonThenQuit", [](GameController&) {}, true, 1},
                      WinCase{"WonThenNextLevel", [](GameController& g) { g.IncreaseLevel(); }, true, 1},
                      WinCase{"WonThenNextLevelTwice", [](GameController& g) { g.IncreaseLevel(); g.IncreaseLevel(); },
                              true, 2},
                      WinCase{"WonThenSetBackToItself", [](GameController& g) { g.SetLevel(0); }, true, 0},
                      WinCase{"WonThenSetToThree", [](GameController& g) { g.SetLevel(3); }, true, 3},
                      WinCase{"LostThenQuit", [](GameController&) {}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(WinSavedTest, TheNextLaunchOpensTheLevelAfterTheWinWithTheRewardPaidOnce) {
    const WinCase& c = GetParam();
    GameController* game = MakeController();
    // The reward is earned inside WinGame(), while its event is raised, so it must be saved along
    // with the win.
    game->OnGameWin.Add([game] { game->EarnMoney(50); });
    game->StartGame();
    if (c.won)
        game->WinGame();
    else
        game->LostGame();
    c.after(*game);
    // The second launch shows that opening the game neither moves the level on nor pays the 50
    // again.
    for (int launch = 0; launch < 2; ++launch) {
        StartEngine();
        game = MakeController();
        EXPECT_EQ(game->Level(), c.level) << "launch " << launch;
        EXPECT_EQ(game->Money(), c.won ? 50 : 0);
        // A lost run leaves no progress behind, so both later launches still count as a first
        // session, although the earlier ones stored the version.
        EXPECT_EQ(game->IsFirstSession(), !c.won);
    }
    EXPECT_FALSE(Logged(LogLevel::Error, "could not be saved"));
}

}  // namespace
}  // namespace nestwork_test
