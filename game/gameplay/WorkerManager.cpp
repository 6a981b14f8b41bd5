/*
 * Sends one worker for each cradle handed in and starts the house phase once the boxes have
 * arrived. AddCollectProductCommand queues a CarryProductCommand, Update starts it, and its
 * completion callback lowers _boxCount. When the count reaches zero, TryEnterHouse is retried
 * every frame until the last box has been seen or the wait runs out, then passes the workers'
 * boxes to GameManager. With carryTogether, workers wait at hold spots until every remaining box
 * is in hand. Loading a level resets this state, so the count must be set there before workers
 * finish.
 */
#include "game/gameplay/WorkerManager.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/CameraBrain.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/ArgumentOutOfRangeError.h"
#include "game/gameplay/CarryProductCommand.h"
#include "game/gameplay/CollectPoint.h"
#include "game/gameplay/ConveyorRide.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/House.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/ProductBox.h"
#include "game/gameplay/Worker.h"
#include "template/controllers/CameraController.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace Nestwork {

using TamberTemplate::Controllers::CameraController;
using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

void WorkerManager::Start() {
    _gameController = GameController::Instance();
    // This subscription matters for more than cleanup: OnNewLevelLoaded is also where _boxCount
    // gets its value.
    if (GameController* gc = _gameController.Get())
        gc->OnNewLevelLoaded.Add(this, &WorkerManager::OnNewLevelLoaded);
    else
        engine::Log::Warning("WorkerManager: there is no GameController; arrivals are not counted");
}

void WorkerManager::OnDestroy() {
    if (GameController* gc = _gameController.Get())
        gc->OnNewLevelLoaded.Remove(this, &WorkerManager::OnNewLevelLoaded);
}

// Only creates the worker and queues its command; Update does the starting. If the prefab yields
// an object without a Worker, that object is destroyed again so it does not stay in the scene.
void WorkerManager::AddCollectProductCommand(Cradle* cradle) {
    if (!cradle) return;
    engine::Template* prefab = workerPrefab.Get();
    engine::GameObject* workerObject = prefab ? engine::Instantiate(*prefab, gameObject()) : nullptr;
    Worker* worker = workerObject ? workerObject->GetComponent<Worker>() : nullptr;
    if (!worker) {
        engine::Log::Error(
            "WorkerManager: workerPrefab is missing or has no Worker; the box cannot be carried");
        if (workerObject) engine::Destroy(workerObject);
        return;
    }
    PlaceAtTheTruck(*worker, *cradle);
    auto command = std::make_shared<CarryProductCommand>(worker, cradle);
    if (carryTogether) {
        command->HoldAt(HoldSpot(*cradle));
        command->SetPutDownOnPlacement(true);
        // ShowCarry releases the commands queued at that time and runs once per level, so a
        // command added later must be released here or it would keep waiting.
        if (_carryShown) command->Release();
    }
    _commands.push_back(std::move(command));
    _workers.emplace_back(worker);
}

// Each call with a carrier point uses up a place, so call it once per worker. The counter is
// raised before use: with a spacing of 0.8, the first worker stands 0.8 from the carrier point and
// the second 1.6. Without a carrier point the cradle's own position is returned and nothing is
// counted.
glm::vec3 WorkerManager::HoldSpot(const Cradle& cradle) {
    const CollectPoint* point = cradle.collectPoint.Get();
    const engine::Transform* carrier = point ? point->carrierPoint.Get() : nullptr;
    if (!carrier) return cradle.transform()->Position();
    auto it = std::find_if(_held.begin(), _held.end(), [point](const auto& h) { return h.first == point; });
    if (it == _held.end()) it = _held.insert(_held.end(), {point, 0});
    const int k = ++it->second;
    // Up the way into the house, one place further for each worker already waiting there.
    const glm::vec3 at = carrier->Position();
    glm::vec3 way(0.0f, 0.0f, 1.0f);
    if (!point->exitPath.empty() && point->exitPath.front()) {
        glm::vec3 d = point->exitPath.front()->Position() - at;
        d.y = 0.0f;
        // When the first exit point is missing or straight above or below the carrier point, there
        // is no direction to normalise and the line runs along +Z.
        if (glm::length(d) > 1e-3f) way = glm::normalize(d);
    }
    return at + way * (holdSpacing * static_cast<float>(k));
}

void WorkerManager::PlaceAtTheTruck(Worker& worker, const Cradle& cradle) {
    const CollectPoint* point = cradle.collectPoint.Get();
    const engine::Transform* carrier = point ? point->carrierPoint.Get() : nullptr;
    if (!carrier) return;  // the carry reports the missing point
    engine::Transform* t = worker.transform();
    const glm::vec3 at = carrier->Position();
    // Facing where the box will be taken from: the end of its ride, or the cradle itself.
    const ConveyorRide* ride = cradle.GetComponent<ConveyorRide>();
    glm::vec3 towards = (ride ? ride->Destination() : cradle.transform()->Position()) - at;
    // Flattened so that the worker turns without tilting. If nothing is left after that, the
    // rotation is kept as it was.
    towards.y = 0.0f;
    t->SetPosition(at);
    if (glm::length(towards) > 1e-3f)
        t->SetRotation(glm::quatLookAtLH(glm::normalize(towards), glm::vec3(0, 1, 0)));
    // A short pop as the worker steps out.
    const glm::vec3 scale = t->LocalScale();
    // The full scale is read before this line, as it is the value the tween grows back to.
    t->SetLocalScale(scale * 0.3f);
    engine::Tweens::Scale(t, scale, APPEAR_DURATION).SetEase(engine::Ease::OutBack);
}

void WorkerManager::Update() {
    // By index, holding each command while it runs: ClearWorkers may empty the queue meanwhile.
    engine::Ref<WorkerManager> self = this;
    for (size_t i = 0; i < _commands.size(); ++i) {
        std::shared_ptr<CarryProductCommand> command = _commands[i];
        if (command->IsExecuting()) continue;
        command->Execute([self](Worker* w) {
            if (self) self->OnWorkerCompleted(w);
        });
    }
    if (!self) return;
    // Checked after the loop, so commands started in this frame are counted too.
    if (carryTogether && !_carryShown && EveryBoxInHands()) ShowCarry();
    if (IsWaitingForHouse()) TryEnterHouse();
}

// Finished commands are skipped because their boxes have already been taken off _boxCount. With 3
// boxes left and only 2 workers, both carrying, the result is false: 2 is less than 3, so one box
// still has no carrier.
bool WorkerManager::EveryBoxInHands() const {
    if (_commands.empty()) return false;
    int carrying = 0;
    for (const auto& c : _commands) {
        if (c->IsFinished()) continue;
        if (!c->IsWorkerCarryingProduct()) return false;
        ++carrying;
    }
    // No box is left in the yard or on the belt.
    return carrying >= _boxCount;
}

void WorkerManager::ShowCarry() {
    // Set before anything is released, so Update does not show the carry a second time and new
    // commands are released at once.
    _carryShown = true;
    for (const auto& c : _commands) c->Release();
    if (GameManager* manager = GameManager::Instance()) manager->ShowCarry();
}

// Arrivals before the game has started are not counted. The last one records its time and box,
// then tries the handover immediately; if the box is not yet seen, Update tries again.
void WorkerManager::OnWorkerCompleted(Worker* worker) {
    GameController* gc = _gameController ? _gameController.Get() : GameController::Instance();
    if (!gc || !gc->IsGameStarted()) return;
    --_boxCount;
    if (_boxCount > 0) return;
    _arrivedAll = true;
    _arrivedAt = Engine().Time().time;
    _lastBox = worker ? worker->GetProductBox() : nullptr;
    TryEnterHouse();
}

// A missing box or camera counts as seen, because waiting could not change the answer. Otherwise
// the box must be at rest, the camera must have landed, and the box must lie in its field, in that
// order.
bool WorkerManager::IsLastBoxSeen() const {
    ProductBox* box = _lastBox.Get();
    if (!box) return true;
    if (engine::Tweens::IsTweening(box->transform())) return false;  // still being set down
    if (!IsCameraLanded()) return false;
    CameraController* cameras = CameraController::Instance();
    if (!cameras || !cameras->MainCamera()) return true;
    return CameraController::IsPositionInCameraField(box->transform()->Position());
}

// Looks among the views of the current status for the one that is live, and reports whether its
// blend is over. With no brain, or no view listed for that status, there is nothing to wait for
// and the result is true.
bool WorkerManager::IsCameraLanded() {
    CameraController* cameras = CameraController::Instance();
    engine::CameraBrain* brain = cameras ? cameras->brain.Get() : nullptr;
    if (!brain) return true;
    bool listed = false;
    for (const auto& view : cameras->virtualCameras) {
        if (view.cameraStatus != cameras->CurrentStatus() || !view.camera) continue;
        listed = true;
        if (view.camera.Get() == brain->ActiveVirtualCamera()) return !brain->IsBlending();
    }
    return !listed;  // a view that is switched to but not live yet has not landed
}

void WorkerManager::TryEnterHouse() {
    GameController* gc = _gameController ? _gameController.Get() : GameController::Instance();
    if (!gc || !gc->IsGameStarted() || _handedOver) return;
    if (!IsLastBoxSeen()) {
        // The wait is measured from the last arrival, so a box that never comes into view cannot
        // hold up the house phase for good.
        if (Engine().Time().time - _arrivedAt < MAX_HOUSE_WAIT) return;
        engine::Log::Warning("WorkerManager: the last box was not seen arriving; the house phase begins anyway");
    }
    // Set before the steps that can fail, so a missing GameManager or a rejected state is logged
    // once and not retried every frame.
    _handedOver = true;

    // Gathered before SetState, so the list stays complete even if the state change clears the
    // workers. A worker that holds no box adds an empty Ref.
    std::vector<engine::Ref<ProductBox>> boxes;
    for (auto& w : _workers)
        if (w) boxes.emplace_back(w->GetProductBox());
    GameManager* manager = GameManager::Instance();
    if (!manager) {
        engine::Log::Error("WorkerManager: there is no GameManager to enter the house phase");
        return;
    }
    try {
        manager->SetState(GameState::House);
    } catch (const ArgumentOutOfRangeError& error) {
        engine::Log::Error(error.what());
        return;
    }
    // Reached only when the state change succeeded; after an error the boxes are not placed.
    manager->PlaceProductBoxes(boxes);
}

// Empties the queue even while Update is walking it, which works because Update indexes afresh and
// keeps its own shared_ptr to the running command. Clearing _held makes the waiting places start
// again from the first. The counters and flags are left to OnNewLevelLoaded.
void WorkerManager::ClearWorkers() {
    for (auto& w : _workers)
        if (w) engine::Destroy(w->gameObject());
    _workers.clear();
    _commands.clear();
    _held.clear();
}

void WorkerManager::OnNewLevelLoaded() {
    ClearWorkers();
    _carryShown = false;
    _arrivedAll = false;
    _handedOver = false;
    _lastBox = nullptr;
    LevelManager* levels = LevelManager::Instance();
    LevelController* level = levels ? levels->ActiveLevelController<LevelController>() : nullptr;
    // Each cradle counts as one box, inactive levels aside: with no active level the count is 0.
    _boxCount = level ? static_cast<int>(level->GetComponentsInChildren<Cradle>().size()) : 0;
}

void WorkerManager::Describe(engine::TypeBuilder<WorkerManager>& t) {
    t.Field("workerPrefab", &WorkerManager::workerPrefab, engine::FieldFlags::Private);
    t.Field("carryTogether", &WorkerManager::carryTogether);
    t.Field("holdSpacing", &WorkerManager::holdSpacing);
    t.Field("_boxCount", &WorkerManager::_boxCount,
            engine::FieldFlags::Private | engine::FieldFlags::Transient);
    t.Method("ClearWorkers", &WorkerManager::ClearWorkers);
}

NESTWORK_REGISTER(r.Component<WorkerManager>());

}  // namespace Nestwork
