#pragma once
// WorkerManager: makes a worker and a carry command for every collected cradle, runs every
// queued command from its per-frame update (each starts at the first update after its cradle
// was collected; all carries run side by side), and when as many boxes have arrived as the
// level had active cradles when it was announced, enters the house phase and hands the boxes,
// in order of collection, to the phase manager.
//
// A new worker appears at the truck: at the carrier point of its cradle's collect point, facing
// where the box will be taken off (the end of the cradle's conveyor ride, or the cradle), with a
// short pop in scale; it then waits there until the box has arrived.
#include <deque>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "template/managers/Singleton.h"

namespace engine {
class Template;
template <class T>
class TypeBuilder;
}  // namespace engine
namespace TamberTemplate::Managers {
class GameController;
}

namespace Nestwork {

class CarryProductCommand;
class Cradle;
class Worker;

class WorkerManager : public TamberTemplate::Managers::Singleton<WorkerManager> {
public:
    engine::Ref<engine::Template> workerPrefab;  // editor; the worker template (carries a Worker)

    static constexpr float APPEAR_DURATION = 0.25f;  // seconds of a new worker's pop in scale

    // Creates a worker under this object, at the truck, and queues a carry command for `cradle`.
    void AddCollectProductCommand(Cradle* cradle);
    // Destroys every worker of the level and discards the queued commands with them.
    void ClearWorkers();

    // Boxes still to arrive in the current level.
    int BoxCount() const { return _boxCount; }
    // Workers of the current level, in order of creation.
    const std::vector<engine::Ref<Worker>>& Workers() const { return _workers; }
    size_t CommandCount() const { return _commands.size(); }

    static void Describe(engine::TypeBuilder<WorkerManager>& t);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnWorkerCompleted(Worker* worker);
    void OnNewLevelLoaded();
    void PlaceAtTheTruck(Worker& worker, const Cradle& cradle);

    std::deque<std::shared_ptr<CarryProductCommand>> _commands;
    std::vector<engine::Ref<Worker>> _workers;
    int _boxCount = 0;
    engine::Ref<TamberTemplate::Managers::GameController> _gameController;
};

}  // namespace Nestwork
