#pragma once
// GameController: the hub of a run. Holds the player's money and level index (saved in the
// preferences store), knows whether a run is in progress, and raises the notifications the rest
// of the game listens to. One per run (Singleton), placed in the first scene.
//
// At creation (Awake), in order: singleton registration; portrait orientation; the saved-version
// guard (saved data of another application version is wiped when clearDataForOldVersions);
// Level and Money read from the store (no saved level: level 0 and IsFirstSession; a saved won
// level equal to the saved level: the next one, see below); the central
// touch-input component looked up (and switched off when allowInputOnlyInGameplay); the target
// frame rate set with vertical sync off; the object kept across scene loads when the level
// manager runs in multi-scene mode. Before its first frame (Start): the multi-scene check again
// (the level manager may wake after this controller); StartGame listens to OnNewLevelLoaded
// when autoStart; Money is read again.
//
// Run state: IsGameStarted() becomes true only in StartGame (after OnGameStarted is raised) and
// false only in WinGame / LostGame (after OnGameWin / OnGameLost). Misuse (starting twice,
// ending outside a run, changing or reloading the level during a run) logs an error and changes
// nothing. Level numbers reported to analytics are Level() + 1.
//
// A win is saved as one unit at the win itself: WinGame opens a preferences transaction around
// OnGameWin, so the money its listeners earn (the level's reward) and the index of the won level
// (WON_LEVEL_SAVE_KEY) reach the disk together, or neither does. The level index itself still moves
// on only at IncreaseLevel; a launch that finds the saved level won (a quit or a kill on the win
// screen, or an automatic run that stopped there) opens the next level and saves it. So no order
// of taps, quits and kills pays a level twice or loses a win. SetLevel forgets the won level.
#include <climits>
#include <string>

#include "engine/core/Object.h"
#include "engine/events/Notification.h"
#include "template/managers/Singleton.h"

namespace engine {
class TouchInput;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Managers {

class GameController : public Singleton<GameController> {
public:
    static constexpr const char* LevelSaveKey = "game_level";
    static constexpr const char* MoneySaveKey = "main_money";
    // The largest level index: its number (Level() + 1) is still an int. IncreaseLevel stops here,
    // SetLevel and a saved level are held to it.
    static constexpr int MAX_LEVEL = INT_MAX - 1;
    static constexpr const char* VERSION_SAVE_KEY = "last_save_version";
    // Index of the last level won; -1 after SetLevel. Read at launch only.
    static constexpr const char* WON_LEVEL_SAVE_KEY = "game_level_won";

    bool autoSave = true;                   // false: every saved key is wiped when this is destroyed
    bool autoStart = true;                  // every OnNewLevelLoaded starts a run
    bool clearDataForOldVersions = true;    // wipe data saved by another application version at creation
    int lockFrameRate = 60;                 // target frame rate handed to the engine
    bool allowInputOnlyInGameplay = false;  // the central touch input is on only during runs

    engine::Notification<> OnGameLost;         // a run was lost (IsGameStarted still true)
    engine::Notification<> OnGameRestarted;    // the current level is being reloaded
    engine::Notification<> OnGameStarted;      // a run starts (IsGameStarted still false)
    engine::Notification<> OnGameWin;          // a run was won (IsGameStarted still true)
    engine::Notification<int> OnLevelChanged;  // the (new) level index
    engine::Notification<int> OnMoneyChanged;  // the new money total
    engine::Notification<> OnNewLevelLoaded;   // raised by the level manager when a level is ready

    // A run is in progress.
    bool IsGameStarted() const { return _isGameStarted; }
    // The player's money.
    int Money() const { return _money; }
    // 0-based index of the current level.
    int Level() const { return _level; }
    // True when no level index had been saved before this launch.
    bool IsFirstSession() const { return _isFirstSession; }
    // isDebugMode of the RemoteParameters instance, read afresh; false without one.
    static bool IsDebugMode();

    // Starts a run: raises OnGameStarted, sets IsGameStarted, reports the level start, opens the
    // input gate. Error and no change during a run.
    void StartGame();
    // Ends the run as won: raises OnGameWin, clears IsGameStarted, reports the level completed,
    // closes the input gate. Error and no change outside a run. Does not change Level. The won
    // level and every preference written by OnGameWin listeners are saved in one transaction
    // (an error is logged when it could not be saved).
    void WinGame();
    // As WinGame, with OnGameLost and the level reported as failed.
    void LostGame();
    // Money += amount (no sign check; the sum saturates at the int range instead of wrapping),
    // saved, then OnMoneyChanged.
    void EarnMoney(int amount);
    // Spends amount when Money >= amount (saved, OnMoneyChanged) and returns true; else false and
    // nothing changes.
    bool SpendMoney(int amount);
    // Level += 1, saved, then OnLevelChanged. Error and no change during a run.
    void IncreaseLevel();
    // Level = levelIndex (>= 0), saved (with the won level forgotten), then OnLevelChanged;
    // allowed during a run. A negative index is an error and changes nothing.
    void SetLevel(int levelIndex);
    // Raises OnLevelChanged with the unchanged Level (the level manager reloads it), then
    // OnGameRestarted. Error and no change during a run.
    void ReloadLevel();
    // Deletes every key of the preferences store; the values in memory stay.
    void ClearSaveData();

    // The three debug-overlay texts (version, frame time, run state).
    std::string VersionText() const;
    std::string FrameTimeText() const;
    std::string RunStateText() const;

    static void Describe(engine::TypeBuilder<GameController>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

private:
    void GuardSavedVersion();
    void ReadSavedProgress();
    void SetInputEnabled(bool enabled);
    // WinGame / LostGame: the run-state guard, the notification, the analytics report, the input gate.
    void EndRun(bool won);
    void KeepAcrossSceneLoadsInMultiSceneMode();
    // Reads an int saved under key; a saved value of another type logs an error and gives fallback.
    int ReadSavedInt(const char* key, int absent, int unreadable);

    float _fpsDeltaTime = 0.0f;
    engine::Ref<engine::TouchInput> _inputController;
    bool _isGameStarted = false;
    int _money = 0;
    int _level = 0;
    bool _isFirstSession = false;
    bool _changingRunState = false;  // inside StartGame / WinGame / LostGame notifications
    bool _listensToNewLevel = false;
};

}  // namespace TamberTemplate::Managers
