#pragma once
// LevelManager: turns the game controller's level index into a playable level, and does so again
// whenever the index changes (OnLevelChanged).
//
// Modes:
//   SingleScene  every level is a template (LevelData::levelPrefab) created as the only child of
//                the manager's object; loads run behind the curtain when there is one.
//   MultiScene   every level is a scene of the engine's build list: level k is build index k + 2
//                (0 and 1 are the boot and main scenes); a load replaces the active scene.
//
// Start-up (a routine begun before the first frame): takes the game controller, curtain and
// remote parameters with Request(); applies the remote level funnel ("level_funnel": level names
// joined by '-', e.g. "c-a-c"; a funnel with an unknown or empty name leaves Levels as authored);
// waits one frame; loads the saved level and follows OnLevelChanged (AutoLoad). In development
// mode (Application::isEditor) a level already placed under the manager is played as it is
// (DesignMode), and TestLevelIndex >= 0 forces a level; a level whose files change on disk is
// rebuilt in place (hot reload, ReloadLevelInPlace).
//
// Past the last level (index >= N) with r = RemoteParameters::repeat_level_start: r outside
// 0 .. N-1 draws a level at random (every time); else the index is r + (index - N) mod (N - r),
// so N = 10, r = 4 plays 4 … 9, 4 … for indices 10 … 15, 16 …
// Every finished load raises the game controller's OnNewLevelLoaded (with a curtain: once the
// curtain is open again, for the listeners registered when it started opening). When a load is
// asked for while an earlier one is still behind the curtain, the latest request wins: the
// earlier one neither creates its level nor announces it.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "template/managers/LevelRoot.h"
#include "template/managers/Singleton.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Data {
class LevelData;
}
namespace TamberTemplate::SDK {
class RemoteParameters;
}
namespace TamberTemplate::UI {
class CurtainController;
}

namespace TamberTemplate::Managers {

class GameController;

enum class ManagerOptions { SingleScene = 0, MultiScene = 1 };

class LevelManager : public Singleton<LevelManager> {
public:
    static constexpr const char* FUNNEL_KEY = "level_funnel";

    ManagerOptions Mode = ManagerOptions::SingleScene;  // loading mode
    bool AutoLoad = true;               // load the saved level at start-up and follow OnLevelChanged
    std::string RemoteLevelFunnelTest;  // the funnel used in development mode instead of the remote one
    bool DesignMode = false;            // development mode found a level already placed under the manager
    bool IsSingleScene = false;         // display only (Mode == SingleScene); not read at run time
    std::vector<engine::Ref<Data::LevelData>> Levels;     // the playing order (replaced by a valid funnel)
    std::vector<engine::Ref<Data::LevelData>> AllLevels;  // every level a funnel may name
    int TestLevelIndex = -1;  // development mode: >= 0 forces that level (single scene)

    // Number of playable levels, set at start-up (single scene: Levels; multi scene: build list - 2).
    int NumberOfTotalLevels() const { return _numberOfTotalLevels; }
    // Root component of the loaded level as the game's level class T (nullptr when no level is
    // loaded or its root is not a T), and the loaded level's data, or nullptr.
    template <class T = LevelRoot>
    T* ActiveLevelController() const {
        return dynamic_cast<T*>(_activeLevelController.Get());
    }
    Data::LevelData* ActiveLevelData() const;
    // True when level data is loaded.
    bool LevelIsLoaded() const { return ActiveLevelData() != nullptr; }
    // The object of the manager's first child, or nullptr.
    engine::GameObject* SpawnedLevelObject() const;

    // Loads the level with this 0-based index (see the header comment for indices past the last
    // level). Listens to OnLevelChanged after start-up. A negative index loads level 0 (logged).
    void LoadLevel(int levelIndex);
    // If a level is loaded: destroys every child object of the manager now and forgets the
    // level's controller and data.
    void ClearLoadedLevel();

    // Development mode: rebuilds the loaded level from its (reloaded) template without the
    // curtain; the camera keeps its status and a run in progress goes on. Called when hot reload
    // replaces the level's data or template (AssetDatabase::AddReloadListener).
    void ReloadLevelInPlace();

    // The level index LoadLevel would play for levelIndex (random draws use the engine's
    // generator); -1 when there is no level.
    int ResolveLevelIndex(int levelIndex);

    static void Describe(engine::TypeBuilder<LevelManager>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartUp();
    void ApplyRemoteFunnel();
    int LevelCount() const;
    void LoadLevelData(Data::LevelData* data);
    void CreateLevel(Data::LevelData* data);
    void RaiseNewLevelLoaded();
    void HandleLevelChanged(int levelIndex);
    void HandleSceneLoaded(int buildIndex);
    void HandleAssetsReloaded(const std::vector<std::string>& reloaded);
    engine::Routine CutBackToCameraStatus(int status);
    void KeepAcrossSceneLoads();

    engine::Ref<SDK::RemoteParameters> _remoteParameters;
    engine::Ref<UI::CurtainController> _curtainController;
    engine::Ref<GameController> _gameController;
    int _numberOfTotalLevels = 0;
    engine::Ref<LevelRoot> _activeLevelController;
    engine::Ref<Data::LevelData> _activeLevelData;
    int _loadRequest = 0;  // grows with every single-scene load; stale curtain callbacks do nothing
    bool _followsLevelChanges = false;
    bool _listensToSceneLoads = false;
    int _reloadListener = 0;  // AssetDatabase reload listener (development mode), 0: none
};

}  // namespace TamberTemplate::Managers
