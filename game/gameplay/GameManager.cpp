/*
 * Runs the two phases of a level. The game controller's start and restart events put the run into
 * the vehicle phase and clear its flags and counters; a later SetState(House) reports those
 * counters and turns camera, roof, progress bar and light over to the house. The level, cameras
 * and bar are looked up afresh on each call and each may be null, so a phase change applies
 * whatever parts exist at that moment. CheckHouseCompleted then counts the well-placed products
 * and passes the count to the bar.
 */
#include "game/gameplay/GameManager.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/gameplay/ArgumentOutOfRangeError.h"
#include "game/gameplay/House.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Product.h"
#include "game/gameplay/ProductBox.h"
#include "game/gameplay/WorkerManager.h"
#include "game/ui/UINodeHolder.h"
#include "sdk/analytics/AnalyticsParams.h"
#include "sdk/haptics/Haptics.h"
#include "template/controllers/CameraController.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"
#include "template/sdk/Services.h"

namespace Nestwork {

using TamberTemplate::Controllers::CameraController;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

// The value is stored before the event is raised, so a listener that reads LevelMoney() gets the
// new amount. The event is raised even when the value did not change.
void GameManager::SetLevelMoney(int value) {
    _levelMoney = value;
    levelMoneyChanged.Raise(value);
}

// Start and restart share one handler, so both reset a run in the same way. Without a controller
// nothing is subscribed.
void GameManager::Start() {
    _gameController = GameController::Request();
    if (GameController* gc = _gameController.Get()) {
        gc->OnGameWin.Add(this, &GameManager::OnGameWin);
        gc->OnGameStarted.Add(this, &GameManager::OnRunStarted);
        gc->OnGameRestarted.Add(this, &GameManager::OnRunStarted);
    }
    // Remembered here because the house phase overwrites the light's setting with None and the
    // vehicle phase has to put it back.
    if (directionalLight) _defaultDirectionalLightShadows = directionalLight->shadows;
}

// Mirrors the Adds in Start, so that the controller does not call into a destroyed manager. The
// reference is tested again because the controller may be gone first.
void GameManager::OnDestroy() {
    if (GameController* gc = _gameController.Get()) {
        gc->OnGameWin.Remove(this, &GameManager::OnGameWin);
        gc->OnGameStarted.Remove(this, &GameManager::OnRunStarted);
        gc->OnGameRestarted.Remove(this, &GameManager::OnRunStarted);
    }
}

void GameManager::OnGameWin() {
    sdk::Haptics::Play(sdk::HapticPreset::Success);
}

// The counters are cleared here and not when they are reported, so Swipes() and Stumbles() keep a
// run's totals until the next run starts.
void GameManager::OnRunStarted() {
    try {
        SetState(GameState::Vehicle);
    } catch (const ArgumentOutOfRangeError& error) {
        engine::Log::Error(error.what());
    }
    _isHouseComplete = false;
    _isHouseCompleteOnce = false;
    _swipes = 0;
    _stumbles = 0;
}

LevelController* GameManager::ActiveLevel() const {
    LevelManager* levels = LevelManager::Instance();
    return levels ? levels->ActiveLevelController<LevelController>() : nullptr;
}

// Analytics gets the controller's level plus one: Level() 4 is reported as 5, and 1 is reported
// when there is no controller. Instance() covers calls made before Start has filled the reference.
int GameManager::LevelNumber() const {
    GameController* gc = _gameController ? _gameController.Get() : GameController::Instance();
    return (gc ? gc->Level() : 0) + 1;
}

// The argument is checked before anything is touched, since a cast can put any number into the
// enum. The current phase is not compared with the new one, so each House call sends both
// analytics events again. _state is written last: code called on the way that reads State() still
// sees the old phase.
void GameManager::SetState(GameState state) {
    if (state != GameState::Vehicle && state != GameState::House)
        throw ArgumentOutOfRangeError("state", "Unknown game state");

    LevelController* level = ActiveLevel();
    if (!level)
        engine::Log::Warning(
            "GameManager.SetState: no level is loaded; camera, roof and progress bar stay as they are");
    CameraController* cameras = CameraController::Instance();
    UINodeHolder* bar = UINodeHolder::Instance();
    House* house = level ? level->house() : nullptr;

    if (state == GameState::House) {
        if (WorkerManager* workers = WorkerManager::Instance()) workers->ClearWorkers();
        if (level && cameras) cameras->SetCameraStatus(level->houseCameraStatus);
        if (house) house->SetRoofOpen(true);
        // The capacity comes from the level, so this needs both level and bar; the vehicle branch
        // sets 0 and needs just the bar, which empties it even when no level is loaded.
        if (level && bar) bar->SetCapacity(level->boxCount);
        if (directionalLight) directionalLight->shadows = engine::LightShadows::None;
        sdk::AnalyticsParams moves;
        moves.Add("swipes", std::to_string(_swipes)).Add("stumbles", std::to_string(_stumbles));
        TamberTemplate::SDK::Services::Analytics().CustomEvent(YARD_MOVES, LevelNumber(), &moves);
        TamberTemplate::SDK::Services::Analytics().CustomEvent(VEHICLE_TO_HOUSE, LevelNumber());
    } else {
        if (level && cameras) cameras->SetCameraStatus(level->vehicleCameraStatus);
        if (house) house->SetRoofOpen(false);
        if (bar) bar->SetCapacity(0);
        if (directionalLight) directionalLight->shadows = _defaultDirectionalLightShadows;
    }
    _state = state;
}

// Leaves _state, the bar, the light and the workers alone, and reports nothing. Without a level it
// returns silently, where SetState would warn.
void GameManager::ShowCarry() {
    LevelController* level = ActiveLevel();
    if (!level) return;
    if (CameraController* cameras = CameraController::Instance()) cameras->SetCameraStatus(level->houseCameraStatus);
    if (House* house = level->house()) house->SetRoofOpen(true);
}

void GameManager::PlaceProductBoxes(const std::vector<engine::Ref<ProductBox>>& productBoxes) {
    for (const auto& ref : productBoxes) {
        ProductBox* box = ref.Get();
        if (!box) continue;
        box->SetShaking(true);
        if (engine::Transform* placement = box->boxPlacement.Get()) {
            // The parent is set first, so that the zero position and the identity rotation (glm's
            // quaternion takes w first) are measured from the placement.
            box->transform()->SetParent(placement);
            box->transform()->SetLocalPosition(glm::vec3(0.0f));
            box->transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        } else {
            engine::Log::Error(
                engine::Format("ProductBox '{}' has no boxPlacement: it stays where it was carried",
                               box->gameObject()->Name()));
        }
        // Done on both branches, so a box without a placement gets its colliders too.
        box->EnableColliders();
    }
}

// Recounts from scratch on each call, so a product taken out of its right room lowers the count
// again.
void GameManager::CheckHouseCompleted() {
    LevelController* level = ActiveLevel();
    int count = 0;
    if (level) {
        for (Product* product : level->GetComponentsInChildren<Product>())
            if (product->IsActiveAndEnabled() && product->IsGrounded() && product->IsInCorrectRoom()) ++count;
    }
    UINodeHolder* bar = UINodeHolder::Instance();
    if (!bar) {
        engine::Log::Warning("GameManager.CheckHouseCompleted: there is no progress bar (UINodeHolder)");
        return;
    }
    // The bar gets one less than the count: three well-placed products give 2, none gives -1. The
    // flag passed along is read again right below, and this file itself assigns it nothing but
    // false.
    bar->SetProgress(count - 1, _isHouseComplete);
    // The second flag keeps the event to one per run, even if the house is spoiled and completed
    // again; OnRunStarted rearms it.
    if (_isHouseComplete && !_isHouseCompleteOnce) {
        TamberTemplate::SDK::Services::Analytics().CustomEvent(HOUSE_COMPLETED_ONCE, LevelNumber());
        _isHouseCompleteOnce = true;
    }
}

void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
    using engine::FieldFlags::Private;
    using engine::FieldFlags::Transient;
    t.Field("directionalLight", &GameManager::directionalLight);
    t.Field("_levelMoney", &GameManager::_levelMoney, Private | Transient);
    t.Field("_isHouseComplete", &GameManager::_isHouseComplete, Private | Transient);
    t.Field("_isHouseCompleteOnce", &GameManager::_isHouseCompleteOnce, Private | Transient);
    t.Method("CheckHouseCompleted", &GameManager::CheckHouseCompleted);
}

// The numbers must stay equal to the values in GameState.
NESTWORK_REGISTER(r.Enum<GameState>({{"Vehicle", 0}, {"House", 1}}));
NESTWORK_REGISTER(r.Component<GameManager>());

}  // namespace Nestwork
