#include "game/gameplay/WorkerManager.h"

#include <glm/gtc/quaternion.hpp>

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
#include "game/gameplay/LevelController.h"
#include "game/gameplay/ProductBox.h"
#include "game/gameplay/Worker.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace Nestwork {

using TamberTemplate::Managers::GameController;
using TamberTemplate::Managers::LevelManager;

void WorkerManager::Start() {
    _gameController = GameController::Instance();
    if (GameController* gc = _gameController.Get())
        gc->OnNewLevelLoaded.Add(this, &WorkerManager::OnNewLevelLoaded);
    else
        engine::Log::Warning("WorkerManager: there is no GameController; arrivals are not counted");
}

void WorkerManager::OnDestroy() {
    if (GameController* gc = _gameController.Get())
        gc->OnNewLevelLoaded.Remove(this, &WorkerManager::OnNewLevelLoaded);
}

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
    _commands.push_back(std::make_shared<CarryProductCommand>(worker, cradle));
    _workers.emplace_back(worker);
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
    towards.y = 0.0f;
    t->SetPosition(at);
    if (glm::length(towards) > 1e-3f)
        t->SetRotation(glm::quatLookAtLH(glm::normalize(towards), glm::vec3(0, 1, 0)));
    // A short pop as the worker steps out.
    const glm::vec3 scale = t->LocalScale();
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
}

void WorkerManager::OnWorkerCompleted(Worker*) {
    GameController* gc = _gameController ? _gameController.Get() : GameController::Instance();
    if (!gc || !gc->IsGameStarted()) return;
    --_boxCount;
    if (_boxCount > 0) return;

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
    manager->PlaceProductBoxes(boxes);
}

void WorkerManager::ClearWorkers() {
    for (auto& w : _workers)
        if (w) engine::Destroy(w->gameObject());
    _workers.clear();
    _commands.clear();
}

void WorkerManager::OnNewLevelLoaded() {
    ClearWorkers();
    LevelManager* levels = LevelManager::Instance();
    LevelController* level = levels ? levels->ActiveLevelController<LevelController>() : nullptr;
    _boxCount = level ? static_cast<int>(level->GetComponentsInChildren<Cradle>().size()) : 0;
}

void WorkerManager::Describe(engine::TypeBuilder<WorkerManager>& t) {
    t.Field("workerPrefab", &WorkerManager::workerPrefab, engine::FieldFlags::Private);
    t.Field("_boxCount", &WorkerManager::_boxCount,
            engine::FieldFlags::Private | engine::FieldFlags::Transient);
    t.Method("ClearWorkers", &WorkerManager::ClearWorkers);
}

NESTWORK_REGISTER(r.Component<WorkerManager>());

}  // namespace Nestwork
