/*
 * Keeps the player's money, level index and run flag in memory and mirrors money and level into
 * the preferences store. Awake loads the saved values, StartGame and EndRun flip the run flag
 * around their notifications, and the methods that change money or level hand the new value to the
 * store before they notify, so a listener that reads the store finds it up to date.
 * _changingRunState keeps StartGame and EndRun from being entered again from inside their own
 * notifications. The overlay texts are built from the same state.
 */
#include "template/managers/GameController.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/input/TouchInput.h"
#include "engine/prefs/Preferences.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/managers/LevelManager.h"
#include "template/sdk/RemoteParameters.h"
#include "template/sdk/Services.h"

namespace TamberTemplate::Managers {

bool GameController::IsDebugMode() {
    SDK::RemoteParameters* parameters = SDK::RemoteParameters::Instance();
    return parameters && parameters->isDebugMode;
}

void GameController::Describe(engine::TypeBuilder<GameController>& t) {
    t.Field("autoSave", &GameController::autoSave);
    t.Field("autoStart", &GameController::autoStart);
    t.Field("clearDataForOldVersions", &GameController::clearDataForOldVersions);
    t.Field("lockFrameRate", &GameController::lockFrameRate);
    t.Field("allowInputOnlyInGameplay", &GameController::allowInputOnlyInGameplay);
    t.Method("StartGame", &GameController::StartGame);
    t.Method("WinGame", &GameController::WinGame);
    t.Method("LostGame", &GameController::LostGame);
    t.Method("EarnMoney", &GameController::EarnMoney);
    t.Method("SpendMoney", &GameController::SpendMoney);
    t.Method("IncreaseLevel", &GameController::IncreaseLevel);
    t.Method("SetLevel", &GameController::SetLevel);
    t.Method("ReloadLevel", &GameController::ReloadLevel);
    t.Method("ClearSaveData", &GameController::ClearSaveData);
}

// --- Lifecycle ------------------------------------------------------------------------------

void GameController::Awake() {
    Singleton<GameController>::Awake();
    // A duplicate stops here, before it can wipe or read saved data or touch the screen and
    // frame-rate settings of the running controller.
    if (IsDuplicate()) return;
    engine::Engine& e = Engine();
    e.Screen().orientation = engine::ScreenOrientation::Portrait;
    // Has to run before ReadSavedProgress: when it wipes the data of another version, the reads
    // below find no keys and the player starts at level 0 with no money.
    GuardSavedVersion();
    ReadSavedProgress();

    _inputController = e.FindObjectOfType<engine::TouchInput>(true);
    if (!_inputController)
        engine::Log::Error(
            "GameController: there is no TouchInput component in the scene; add one (the central touch "
            "input) "
            "so that fingers reach the game");
    if (allowInputOnlyInGameplay) SetInputEnabled(false);

    e.Application().targetFrameRate = lockFrameRate;
    e.Application().vSyncCount = 0;

    KeepAcrossSceneLoadsInMultiSceneMode();
}

void GameController::KeepAcrossSceneLoadsInMultiSceneMode() {
    LevelManager* levelManager = LevelManager::Instance();
    if (levelManager && levelManager->Mode == ManagerOptions::MultiScene) {
        // Only root objects survive loads; a nested controller takes its root along.
        gameObject()->transform()->Root()->gameObject()->DontDestroyOnLoad();
    }
}

void GameController::Start() {
    // Again now that every object of the scene is awake: the level manager may have been
    // created (or activated) after this controller.
    KeepAcrossSceneLoadsInMultiSceneMode();
    if (autoStart) {
        // The flag records that the listener was really added. OnDestroy relies on it and not on
        // autoStart, which may have changed in the meantime.
        OnNewLevelLoaded.Add(this, &GameController::StartGame);
        _listensToNewLevel = true;
    }
    // Money earned or spent between Awake and this point is already in the store, because
    // EarnMoney and SpendMoney save at once, so reading again does not lose it.
    _money = ReadSavedInt(MoneySaveKey, 0, 0);
}

void GameController::Update() {
    if (!IsDebugMode()) return;
    // Moves the average a tenth of the way to the latest frame time. It starts at 0, so with
    // steady 0.020 s frames it goes 0.002, 0.0038 and so on, and the overlay shows too high a rate
    // until it settles.
    _fpsDeltaTime += (Engine().Time().unscaledDeltaTime - _fpsDeltaTime) * 0.1f;
}

void GameController::OnGUI() {
    if (!IsDebugMode()) return;
    const engine::Screen& screen = Engine().Screen();
    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    // Integer division cuts to whole pixels: a height of 1920 gives 38, not 38.4. The font size
    // below uses the same expression, so a label in the top row is exactly one font size high.
    const float line = static_cast<float>((2 * screen.height) / 100);
    auto style = [&](engine::TextAnchor alignment) {
        engine::GUIStyle s;
        s.fontSize = (2 * screen.height) / 100;
        s.alignment = alignment;
        s.textColor = engine::Color(0.0f, 0.0f, 0.5f, 1.0f);
        return s;
    };
    engine::GUI::Label(engine::Rect(0.0f, 0.95f * h, w, 0.02f * h), VersionText(),
                       style(engine::TextAnchor::LowerCenter));
    engine::GUI::Label(engine::Rect(0.0f, 0.0f, w, line), FrameTimeText(),
                       style(engine::TextAnchor::UpperLeft));
    engine::GUI::Label(engine::Rect(0.0f, 0.0f, w, line), RunStateText(),
                       style(engine::TextAnchor::UpperRight));
}

void GameController::OnDestroy() {
    if (_listensToNewLevel) OnNewLevelLoaded.Remove(this, &GameController::StartGame);
    // The duplicate check matters here: a second controller being removed must not delete the data
    // that the remaining one is using.
    if (!autoSave && !IsDuplicate()) Engine().Prefs().DeleteAll();
}

// --- Saved data -----------------------------------------------------------------------------

void GameController::GuardSavedVersion() {
    engine::Preferences& prefs = Engine().Prefs();
    const std::string& version = Engine().Application().version;
    const std::string saved = prefs.GetString(VERSION_SAVE_KEY, "");
    // With no stamp there is nothing to compare, so the data is kept and stamped. With clearing
    // switched off the stamp still follows the running version, so switching it on later compares
    // against the version that ran last.
    if (saved.empty() || !clearDataForOldVersions) {
        prefs.SetString(VERSION_SAVE_KEY, version);
    } else if (saved != version) {
        engine::Log::Info(
            engine::Format("GameController: saved data was written by version {} (running {}); it is cleared",
                           saved, version));
        // DeleteAll removes the version stamp too, so it has to be written again afterwards;
        // otherwise the next launch would find no stamp to compare.
        prefs.DeleteAll();
        prefs.SetString(VERSION_SAVE_KEY, version);
    }
}

// Tells a missing key (absent) from a value that is not an int (unreadable). INT_MIN is handed to
// GetInt as the marker for an unreadable value, so it cannot serve as an ordinary saved number.
int GameController::ReadSavedInt(const char* key, int absent, int unreadable) {
    engine::Preferences& prefs = Engine().Prefs();
    if (!prefs.HasKey(key)) return absent;
    const int value = prefs.GetInt(key, INT_MIN);
    if (value != INT_MIN) return value;
    engine::Log::Error(engine::Format(
        "GameController: the saved value under \"{}\" is not a whole number; using {} (the saved "
        "value is left "
        "as it is until the game saves a new one)",
        key, unreadable));
    return unreadable;
}

void GameController::ReadSavedProgress() {
    // A missing level gives -1 so that it can be told from a saved level 0; an unreadable one
    // gives 0 and therefore does not count as a first session.
    _level = ReadSavedInt(LevelSaveKey, -1, 0);
    _money = ReadSavedInt(MoneySaveKey, 0, 0);
    const int won = ReadSavedInt(WON_LEVEL_SAVE_KEY, -1, -1);
    // Both keys must be missing for a first session. A player who won level 0 and quit before
    // IncreaseLevel has a won level but no saved level.
    if (_level < 0 && won < 0) {
        _level = 0;
        _isFirstSession = true;
    }
    // In that case _level is still -1 and becomes 0 here; with won at 0 the check further down
    // then moves it on to 1.
    _level = std::max(_level, 0);
    if (_level > MAX_LEVEL) {
        engine::Log::Warning(engine::Format(
            "GameController: the saved level {} is beyond the last level number; playing level {}", _level,
            MAX_LEVEL));
        _level = MAX_LEVEL;
    }
    // Once IncreaseLevel has saved the next index the two differ (level 5, won 4) and nothing
    // moves. MAX_LEVEL is left out so that the level number, index plus one, still fits an int.
    if (won == _level && _level < MAX_LEVEL) {
        // Won (and paid) last time, but the next level was never saved: the app was quit or
        // killed on the win screen. Playing it again would pay it twice.
        ++_level;
        Engine().Prefs().SetInt(LevelSaveKey, _level);
    }
}

// Money and level in memory are untouched, so the next EarnMoney or IncreaseLevel writes its
// current value back into the emptied store.
void GameController::ClearSaveData() {
    Engine().Prefs().DeleteAll();
}

// --- Runs -----------------------------------------------------------------------------------

void GameController::SetInputEnabled(bool enabled) {
    if (engine::TouchInput* input = _inputController.Get()) input->SetEnabled(enabled);
}

void GameController::StartGame() {
    if (_isGameStarted || _changingRunState) {
        engine::Log::Error("Game is already started. You can not start the game after it is started already");
        return;
    }
    // While this is set, a listener of OnGameStarted that calls StartGame, WinGame or LostGame is
    // refused with an error, so one run change cannot begin inside another.
    _changingRunState = true;
    OnGameStarted.Raise();
    _changingRunState = false;
    _isGameStarted = true;
    SDK::Services::Analytics().LevelStarted(_level + 1);
    if (allowInputOnlyInGameplay) SetInputEnabled(true);
}

void GameController::WinGame() {
    EndRun(/*won=*/true);
}

void GameController::LostGame() {
    EndRun(/*won=*/false);
}

void GameController::EndRun(bool won) {
    if (!_isGameStarted || _changingRunState) {
        engine::Log::Error(won ? "Gameplay is not started you can not trigger win game action"
                               : "Gameplay is not started you can not trigger lost game action");
        return;
    }
    engine::Notification<>& ended = won ? OnGameWin : OnGameLost;
    engine::Preferences& prefs = Engine().Prefs();
    // The reward the win's listeners earn and the won level are saved together, or not at all.
    std::optional<engine::Preferences::Transaction> winUnit;
    // Opened before the notification because the listeners' writes have to fall inside it. A lost
    // run opens no transaction, so whatever its listeners save does not depend on a commit here.
    if (won) winUnit.emplace(prefs, engine::Format("Winning level {}", _level + 1));
    _changingRunState = true;
    ended.Raise();
    _changingRunState = false;
    // Cleared only after the listeners have run, so IncreaseLevel or ReloadLevel called from
    // within OnGameWin or OnGameLost is still refused; the move to another level has to wait until
    // this method is past this line.
    _isGameStarted = false;
    // A win is reported before it is saved: a process ended between the two then plays the level
    // and sends its report again (one report twice), where the other order kept the win with no
    // report of it at all (the next launch opens the next level).
    if (won) SDK::Services::Analytics().LevelCompleted(_level + 1);
    if (winUnit) {
        prefs.SetInt(WON_LEVEL_SAVE_KEY, _level);
        if (!winUnit->Commit())
            engine::Log::Error(engine::Format(
                "GameController: the win of level {} could not be saved; the next launch plays it again",
                _level + 1));
        winUnit.reset();
    }
    if (!won) SDK::Services::Analytics().LevelFailed(_level + 1);
    if (allowInputOnlyInGameplay) SetInputEnabled(false);
}

// --- Money and level ------------------------------------------------------------------------

void GameController::EarnMoney(int amount) {
    // Saturates: money near its maximum stops there instead of wrapping to a negative sum.
    const int64_t sum = static_cast<int64_t>(_money) + amount;
    // The sum is formed in 64 bits first: 2147483600 + 100 gives 2147483700, which is then held at
    // 2147483647.
    _money = static_cast<int>(std::clamp<int64_t>(sum, INT_MIN, INT_MAX));
    Engine().Prefs().SetInt(MoneySaveKey, _money);
    OnMoneyChanged.Raise(_money);
}

bool GameController::SpendMoney(int amount) {
    // Spending the whole sum is allowed: with 50 in hand, 50 succeeds and leaves 0, while 51
    // returns false without a save or a notification.
    if (_money < amount) return false;
    _money -= amount;
    Engine().Prefs().SetInt(MoneySaveKey, _money);
    OnMoneyChanged.Raise(_money);
    return true;
}

void GameController::IncreaseLevel() {
    if (_isGameStarted) {
        engine::Log::Error("Gameplay is continuing You can not increase level during a gameplay");
        return;
    }
    if (_level >= MAX_LEVEL) {
        // The last level number: it is played again (the level manager repeats levels as it says).
        engine::Log::Warning(engine::Format("GameController: level {} is the last level number; it stays", _level));
    } else {
        ++_level;
    }
    // Runs even when the index stayed at MAX_LEVEL, so that the level manager is still told to
    // load a level.
    Engine().Prefs().SetInt(LevelSaveKey, _level);
    OnLevelChanged.Raise(_level);
}

void GameController::SetLevel(int levelIndex) {
    if (levelIndex < 0) {
        engine::Log::Error(engine::Format(
            "GameController: SetLevel({}) refused: level indices start at 0; the level stays {}", levelIndex,
            _level));
        return;
    }
    _level = std::min(levelIndex, MAX_LEVEL);
    // The won level is reset in the same call. If it stayed at 7, a SetLevel(7) would look like a
    // level already won at the next launch, and the player would be moved on to 8.
    Engine().Prefs().SetInts({{LevelSaveKey, _level}, {WON_LEVEL_SAVE_KEY, -1}});
    OnLevelChanged.Raise(_level);
}

void GameController::ReloadLevel() {
    if (_isGameStarted) {
        engine::Log::Error("Gameplay is continuing You can not reload level during a gameplay");
        return;
    }
    // The level manager loads in response to this. Behind a curtain its load finishes in a
    // callback, so OnGameRestarted may be raised before the new level exists.
    OnLevelChanged.Raise(_level);
    OnGameRestarted.Raise();
}

// --- Debug overlay --------------------------------------------------------------------------

std::string GameController::VersionText() const {
    return "v " + Engine().Application().version;
}

std::string GameController::FrameTimeText() const {
    // Before the first smoothed sample there is no rate to show.
    const double fps = _fpsDeltaTime > 0.0f ? 1.0 / _fpsDeltaTime : 0.0;
    // A smoothed time of 0.0167 s prints as "16.7 ms (60 fps)".
    return engine::Format("{:.1f} ms ({:.0f} fps)", _fpsDeltaTime * 1000.0f, fps);
}

std::string GameController::RunStateText() const {
    return std::string("Gameplay is started: ") + (_isGameStarted ? "True" : "False");
}

NESTWORK_REGISTER(r.Component<GameController>());

}  // namespace TamberTemplate::Managers
