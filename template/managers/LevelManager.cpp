/*
 * Turns a level index into a playable level, either a template instantiated under this object or a
 * scene of the build. StartUp settles the level list, makes the first load and then follows the
 * game controller's OnLevelChanged, whose index goes through LoadLevel and ResolveLevelIndex. In
 * single-scene mode LoadLevelData swaps levels behind the curtain, and _loadRequest numbers the
 * loads so that the callbacks of an overtaken one drop out. A finished load is announced through
 * OnNewLevelLoaded. In development mode a changed level file rebuilds the current level without a
 * new load.
 */
#include "template/managers/LevelManager.h"

#include <algorithm>
#include <random>
#include <unordered_map>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/controllers/CameraController.h"
#include "template/data/LevelData.h"
#include "template/managers/GameController.h"
#include "template/sdk/RemoteParameters.h"
#include "template/sdk/Services.h"
#include "template/ui/CurtainController.h"

namespace TamberTemplate::Managers {

void LevelManager::Describe(engine::TypeBuilder<LevelManager>& t) {
    t.Field("Mode", &LevelManager::Mode);
    t.Field("AutoLoad", &LevelManager::AutoLoad);
    t.Field("RemoteLevelFunnelTest", &LevelManager::RemoteLevelFunnelTest);
    t.Field("DesignMode", &LevelManager::DesignMode);
    t.Field("IsSingleScene", &LevelManager::IsSingleScene);
    t.Field("Levels", &LevelManager::Levels);
    t.Field("AllLevels", &LevelManager::AllLevels);
    t.Field("TestLevelIndex", &LevelManager::TestLevelIndex);
    t.Method("LoadLevel", &LevelManager::LoadLevel);
    t.Method("ClearLoadedLevel", &LevelManager::ClearLoadedLevel);
}

Data::LevelData* LevelManager::ActiveLevelData() const {
    return _activeLevelData.Get();
}

engine::GameObject* LevelManager::SpawnedLevelObject() const {
    // The level is taken to be the first child, so this object should hold nothing else: another
    // child placed first would be returned instead, and ClearLoadedLevel destroys every child.
    return gameObject()->ChildCount() > 0 ? gameObject()->Child(0) : nullptr;
}

// --- Start-up -------------------------------------------------------------------------------

void LevelManager::Start() {
    // Development mode: a changed level file (hot reload) rebuilds the level in place.
    if (Engine().Options().developmentMode && !IsDuplicate()) {
        // The asset database keeps the callback, so it holds a Ref that is checked on each call
        // instead of a bare pointer to this object.
        engine::Ref<LevelManager> self(this);
        _reloadListener = Engine().GetSystem<engine::AssetDatabase>().AddReloadListener(
            [self](const std::vector<std::string>& reloaded) {
                if (LevelManager* manager = self.Get()) manager->HandleAssetsReloaded(reloaded);
            });
    }
    StartRoutine(StartUp());
}

void LevelManager::OnDestroy() {
    if (_reloadListener)
        if (auto* db = Engine().FindSystem<engine::AssetDatabase>()) db->RemoveReloadListener(_reloadListener);
    if (IsDuplicate()) return;
    // StartUp can end before it adds this listener (AutoLoad off, a level placed in the editor, no
    // levels), so the flag decides whether there is anything to remove.
    if (GameController* game = _gameController.Get(); game && _followsLevelChanges)
        game->OnLevelChanged.Remove(this, &LevelManager::HandleLevelChanged);
    if (_listensToSceneLoads)
        Engine().SceneManager().OnSceneLoaded.Remove(this, &LevelManager::HandleSceneLoaded);
}

void LevelManager::KeepAcrossSceneLoads() {
    transform()->Root()->gameObject()->DontDestroyOnLoad();
}

engine::Routine LevelManager::StartUp() {
    _gameController = GameController::Request();
    _curtainController = UI::CurtainController::Request();
    _remoteParameters = SDK::RemoteParameters::Request();

    // Must come before the levels are counted, because a funnel can replace Levels with a list of
    // another length.
    ApplyRemoteFunnel();

    const bool single = Mode == ManagerOptions::SingleScene;
    if (single) {
        _numberOfTotalLevels = static_cast<int>(Levels.size());
    } else {
        // The first two scenes of the build are not levels: with 7 scenes there are 5 levels, and
        // level 0 is build index 2, as in LoadLevel. The lower bound of 0 covers a build with
        // fewer than two scenes.
        _numberOfTotalLevels = std::max(0, Engine().SceneManager().SceneCountInBuildSettings() - 2);
        KeepAcrossSceneLoads();
        Engine().SceneManager().OnSceneLoaded.Add(this, &LevelManager::HandleSceneLoaded);
        _listensToSceneLoads = true;
    }

    // Gives the other objects of the scene time for their own Start. The game controller adds
    // StartGame to OnNewLevelLoaded there, and a level announced before that would not start a
    // run.
    co_await engine::NextFrame();

    GameController* game = _gameController.Get();
    if (single) {
        if (Engine().Application().isEditor) {
            // A level already placed under this object in the editor is played as it stands. Both
            // exits of this branch come before the OnLevelChanged subscription, so later level
            // changes do not replace the placed level.
            if (auto* placed = GetComponentInChildren<LevelRoot>()) {
                DesignMode = true;
                _activeLevelController = placed;
                if (UI::CurtainController* curtain = _curtainController.Get()) {
                    engine::Ref<LevelManager> self(this);
                    curtain->OpenCurtain(
                        [self] {
                            if (self) self->RaiseNewLevelLoaded();
                        },
                        0.0f);
                    co_return;
                }
                RaiseNewLevelLoaded();
                co_return;
            }
        }
        if (_numberOfTotalLevels == 0) {
            engine::Log::Error(
                "There is no level assigned to level manager. You have to assign level data to run the "
                "game.");
            engine::Destroy(gameObject());
            co_return;
        }
        // With AutoLoad off neither the first load nor the subscription to OnLevelChanged happens;
        // a level then appears only when something calls LoadLevel.
        if (!AutoLoad) co_return;
        LoadLevel(game ? game->Level() : 0);
    } else {
        if (!AutoLoad) co_return;
        // Build index 1 lies below the level scenes, so the saved level is loaded from there. In
        // any other scene nothing is loaded, and the scene already open is announced as the level.
        if (Engine().SceneManager().ActiveBuildIndex() == 1)
            LoadLevel(game ? game->Level() : 0);
        else
            RaiseNewLevelLoaded();
    }
    if (game) {
        // Added after the first load, which has already read Level(), so a level change made
        // before this point does not cause a second load.
        game->OnLevelChanged.Add(this, &LevelManager::HandleLevelChanged);
        _followsLevelChanges = true;
    }
}

// Replaces Levels with the order spelled out in a string of level names joined by '-'. A name may
// occur more than once, so "a-b-a" gives three entries. The new order is collected in a separate
// list and moved into Levels only when every name was found; any failure before that leaves Levels
// as it was.
void LevelManager::ApplyRemoteFunnel() {
    const std::string funnel = Engine().Application().isEditor
                                   ? RemoteLevelFunnelTest
                                   : SDK::Services::Analytics().Remote().GetString(FUNNEL_KEY, "");
    if (funnel.empty()) {
        engine::Log::Info("No remote funnel!");  // the normal case without remote configuration
        return;
    }

    std::unordered_map<std::string, Data::LevelData*> byName;
    for (size_t i = 0; i < AllLevels.size(); ++i) {
        Data::LevelData* level = AllLevels[i].Get();
        if (!level) {
            engine::Log::Warning(
                engine::Format("LevelManager: AllLevels[{}] is empty; a funnel cannot name it", i));
            continue;
        }
        // One level without a name gives up the whole funnel, whereas an empty slot above is only
        // passed over. It also keeps the empty name out of the map, which the splitting below
        // depends on.
        if (level->levelName.empty()) {
            engine::Log::Error("There is not defined key for level " + level->Name());
            return;
        }
        if (!byName.emplace(level->levelName, level).second)
            engine::Log::Warning(engine::Format(
                "LevelManager: the level key '{}' is defined twice (again by {}); a funnel plays "
                "the first one",
                level->levelName, level->Name()));
    }

    std::vector<engine::Ref<Data::LevelData>> ordered;
    size_t begin = 0;
    for (;;) {
        // For "A1-B2" the first pass finds '-' at 2, takes "A1" and sets begin to 3; the second
        // finds none, takes "B2" and ends the loop. A leading, trailing or doubled '-' yields an
        // empty piece, which matches no level and rejects the funnel. A level name that itself
        // contains '-' cannot be matched.
        const size_t at = funnel.find('-', begin);
        const std::string piece =
            funnel.substr(begin, at == std::string::npos ? std::string::npos : at - begin);
        auto found = byName.find(piece);
        if (found == byName.end()) {
            engine::Log::Warning("There is no level defined with key " + piece);
            return;
        }
        ordered.emplace_back(found->second);
        if (at == std::string::npos) break;
        begin = at + 1;
    }
    Levels = std::move(ordered);
    // Reached only once the funnel is in use, so a rejected one is not recorded.
    SDK::RemoteParameters::RemoteConfigData().Set(FUNNEL_KEY, funnel);
}

// --- Loading --------------------------------------------------------------------------------

int LevelManager::LevelCount() const {
    // The single-scene list is measured on each call, so a change to Levels after StartUp counts;
    // the multi-scene number is the one StartUp computed.
    return Mode == ManagerOptions::MultiScene ? _numberOfTotalLevels : static_cast<int>(Levels.size());
}

int LevelManager::ResolveLevelIndex(int levelIndex) {
    const int n = LevelCount();
    if (n <= 0) return -1;
    // In the editor a test index overrides whatever level was asked for, including a negative one.
    // The clamped value is written back to the field, so 12 with 5 levels becomes 4 there as well.
    if (Mode == ManagerOptions::SingleScene && Engine().Application().isEditor && TestLevelIndex >= 0) {
        TestLevelIndex = std::clamp(TestLevelIndex, 0, n - 1);
        return TestLevelIndex;
    }
    if (levelIndex < 0) {
        engine::Log::Error(
            engine::Format("LevelManager: level index {} is below 0; level 0 is loaded instead", levelIndex));
        return 0;
    }
    if (levelIndex < n) return levelIndex;
    const int repeatFrom = _remoteParameters ? _remoteParameters->repeat_level_start : -1;
    if (repeatFrom < 0 || repeatFrom >= n) {
        // Drawn anew on each call, so ReloadLevel on an index past the end of the list may bring
        // up a different level from the one just played.
        std::uniform_int_distribution<int> pick(0, n - 1);
        return pick(Engine().Rng());
    }
    // Past the end, the levels from repeatFrom on are cycled. With n = 10 and repeatFrom = 3,
    // index 10 gives 3, 16 gives 9 and 17 gives 3 again. The check above keeps repeatFrom below n,
    // so the divisor is at least 1.
    return repeatFrom + (levelIndex - n) % (n - repeatFrom);
}

void LevelManager::LoadLevel(int levelIndex) {
    const int index = ResolveLevelIndex(levelIndex);
    if (index < 0) {
        engine::Log::Error(
            "There is no level assigned to level manager. You have to assign level data to run the game.");
        return;
    }
    if (Mode == ManagerOptions::MultiScene) {
        // Nothing is announced here; HandleSceneLoaded does that once the scene is in.
        Engine().SceneManager().LoadScene(index + 2);
        return;
    }
    Data::LevelData* data = Levels[index].Get();
    // An empty slot is refused before anything is cleared, so the level on screen stays.
    if (!data) {
        engine::Log::Error(engine::Format(
            "LevelManager: Levels[{}] has no level data; assign one to play level {}", index, index + 1));
        return;
    }
    LoadLevelData(data);
}

void LevelManager::LoadLevelData(Data::LevelData* data) {
    UI::CurtainController* curtain = _curtainController.Get();
    if (!curtain) {
        // Counted even without a curtain, so a callback still waiting from an earlier load finds
        // itself out of date.
        ++_loadRequest;
        ClearLoadedLevel();
        CreateLevel(data);
        RaiseNewLevelLoaded();
        return;
    }
    engine::Ref<LevelManager> self(this);
    engine::Ref<Data::LevelData> level(data);
    const int request = ++_loadRequest;
    // The old level is removed inside the callback and not before it. If loads 4 and 5 follow each
    // other quickly, the callback of 4 sees _loadRequest at 5 and returns without touching the
    // level, and 5 makes the swap.
    curtain->CloseCurtain([self, level, request] {
        LevelManager* manager = self.Get();
        if (!manager || manager->_loadRequest != request) return;  // a later load replaced this one
        manager->ClearLoadedLevel();
        manager->CreateLevel(level.Get());
        // Looked up again because time may have passed since the request, and the curtain or the
        // game controller may have been destroyed.
        UI::CurtainController* closing = manager->_curtainController.Get();
        GameController* game = manager->_gameController.Get();
        if (!closing) {
            manager->RaiseNewLevelLoaded();
            return;
        }
        // The listeners are those registered when the curtain starts opening.
        const engine::ListenerId bound = game ? game->OnNewLevelLoaded.NextListenerId() : 0;
        engine::Ref<GameController> gameRef(game);
        closing->OpenCurtain(
            [self, gameRef, bound, request] {
                const LevelManager* opened = self.Get();
                if (!opened || opened->_loadRequest != request) return;  // a later load is on its way
                // Listeners registered while the curtain is opening are left out. Those the new
                // level registers during CreateLevel are included, because bound is read after
                // that call.
                if (GameController* g = gameRef.Get()) g->OnNewLevelLoaded.RaiseAddedBefore(bound);
            },
            closing->curtainLevelLoadDuration);
    });
}

void LevelManager::ClearLoadedLevel() {
    if (!LevelIsLoaded()) return;
    std::vector<engine::GameObject*> children;
    // The children are copied to a list first, since destroying them while walking by index would
    // shift the ones that remain. They go immediately, so that the next level created becomes the
    // first child.
    for (int i = 0; i < gameObject()->ChildCount(); ++i) children.push_back(gameObject()->Child(i));
    for (engine::GameObject* child : children) engine::DestroyImmediate(child);
    _activeLevelController = nullptr;
    _activeLevelData = nullptr;
}

void LevelManager::CreateLevel(Data::LevelData* data) {
    // Stored before the checks below, so the data stays active even when its template is missing
    // or cannot be created; a corrected file can then still trigger a rebuild through
    // HandleAssetsReloaded.
    _activeLevelData = data;
    if (!data) return;
    engine::Template* level = data->levelPrefab.Get();
    if (!level) return;
    engine::GameObject* root = engine::Instantiate(*level, gameObject(), false);
    if (!root) {
        engine::Log::Error(
            engine::Format("LevelManager: the level template of {} could not be created", data->Name()));
        return;
    }
    _activeLevelController = root->GetComponent<LevelRoot>();
}

void LevelManager::HandleAssetsReloaded(const std::vector<std::string>& reloaded) {
    const Data::LevelData* data = ActiveLevelData();
    if (!data || Mode != ManagerOptions::SingleScene) return;
    // An empty path is ruled out first so that it cannot match an empty entry in the reloaded
    // list.
    auto named = [&](const std::string& path) {
        return !path.empty() && std::find(reloaded.begin(), reloaded.end(), path) != reloaded.end();
    };
    const engine::Template* level = data->levelPrefab.Get();
    if (named(data->Path()) || (level && named(level->Path()))) ReloadLevelInPlace();
}

void LevelManager::ReloadLevelInPlace() {
    // Kept in a local because ClearLoadedLevel empties _activeLevelData, and CreateLevel needs the
    // same data right after.
    Data::LevelData* data = ActiveLevelData();
    if (!data) return;
    Controllers::CameraController* camera = Controllers::CameraController::Instance();
    // Read before the level is replaced, since the new level moves the camera to its start view.
    const Controllers::CameraStatus status =
        camera ? camera->CurrentStatus() : Controllers::CameraStatus::StartCamera;
    const GameController* game = _gameController.Get();
    const bool running = game && game->IsGameStarted();
    ++_loadRequest;  // a load behind the curtain now would bring back what was there before
    ClearLoadedLevel();
    CreateLevel(data);
    // A run in progress goes on in the new level; otherwise the level opens as after a load.
    if (!running) RaiseNewLevelLoaded();
    // The new level's root opens on the start view before its first frame; the view comes back
    // once that has happened.
    if (camera) StartRoutine(CutBackToCameraStatus(static_cast<int>(status)));
    engine::Log::Info(engine::Format("LevelManager: {} reloaded in place", data->Path()));
}

engine::Routine LevelManager::CutBackToCameraStatus(int status) {
    co_await engine::NextFrame();
    // Fetched again after the wait, as the camera seen by ReloadLevelInPlace may be gone a frame
    // later.
    if (auto* camera = Controllers::CameraController::Instance())
        camera->CutToCameraStatus(static_cast<Controllers::CameraStatus>(status));
}

void LevelManager::RaiseNewLevelLoaded() {
    if (GameController* game = _gameController.Get()) game->OnNewLevelLoaded.Raise();
}

void LevelManager::HandleLevelChanged(int levelIndex) {
    LoadLevel(levelIndex);
}

// Completes a multi-scene LoadLevel. The scene index is ignored, so each scene load reported after
// StartUp has subscribed counts as a new level.
void LevelManager::HandleSceneLoaded(int) {
    engine::Log::Info("new scene is laoded!");
    if (GameController* game = GameController::Instance()) game->OnNewLevelLoaded.Raise();
}

NESTWORK_REGISTER(r.Enum<ManagerOptions>({{"SingleScene", 0}, {"MultiScene", 1}}));
NESTWORK_REGISTER(r.Component<LevelManager>());

}  // namespace TamberTemplate::Managers
