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
//
// carryTogether (the house game's scene sets it): a worker that has taken its box steps up beside
// the truck (holdSpacing apart, in the order of taking) and waits there, so nothing walks up past
// the truck while the player is still swiping; once every box of the level is in a worker's hands
// they all walk in together while the phase manager shows the carry (ShowCarry: the house view,
// the roof lifted), and each sets its box down on its own placement in the hall. The house phase
// then begins only when the last box is down, inside the main camera's view, and the camera has
// landed (or MAX_HOUSE_WAIT seconds after the last arrival, with a warning, should one of these
// never come).
#include <deque>
#include <glm/glm.hpp>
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
class ProductBox;
class Worker;

class WorkerManager : public TamberTemplate::Managers::Singleton<WorkerManager> {
public:
    engine::Ref<engine::Template> workerPrefab;  // editor; the worker template (carries a Worker)

    bool carryTogether = false;  // editor; see above
    float holdSpacing = 1.1f;    // editor; units between workers waiting beside the truck

    static constexpr float APPEAR_DURATION = 0.25f;  // seconds of a new worker's pop in scale
    static constexpr float MAX_HOUSE_WAIT = 3.0f;    // seconds the house phase waits past the last arrival

    // Creates a worker under this object, at the truck, and queues a carry command for `cradle`.
    void AddCollectProductCommand(Cradle* cradle);
    // Destroys every worker of the level and discards the queued commands with them.
    void ClearWorkers();

    // Boxes still to arrive in the current level.
    int BoxCount() const { return _boxCount; }
    // Workers of the current level, in order of creation.
    const std::vector<engine::Ref<Worker>>& Workers() const { return _workers; }
    size_t CommandCount() const { return _commands.size(); }
    // The workers have been let go to walk in together (carryTogether).
    bool IsCarryShown() const { return _carryShown; }
    // Every box has arrived and the house phase waits for the last one to be seen.
    bool IsWaitingForHouse() const { return _arrivedAll && !_handedOver; }

    static void Describe(engine::TypeBuilder<WorkerManager>& t);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnWorkerCompleted(Worker* worker);
    void OnNewLevelLoaded();
    void PlaceAtTheTruck(Worker& worker, const Cradle& cradle);
    glm::vec3 HoldSpot(const Cradle& cradle);
    bool EveryBoxInHands() const;
    void ShowCarry();
    // Enters the house phase when the last box is seen (or waited for long enough).
    void TryEnterHouse();
    bool IsLastBoxSeen() const;
    // The main camera shows the view last switched to, its blend over (true without cameras).
    static bool IsCameraLanded();

    std::deque<std::shared_ptr<CarryProductCommand>> _commands;
    std::vector<engine::Ref<Worker>> _workers;
    int _boxCount = 0;
    bool _carryShown = false;
    bool _arrivedAll = false;
    bool _handedOver = false;
    double _arrivedAt = 0.0;
    engine::Ref<ProductBox> _lastBox;
    std::vector<std::pair<const void*, int>> _held;  // workers held so far at each collect point
    engine::Ref<TamberTemplate::Managers::GameController> _gameController;
};

}  // namespace Nestwork
