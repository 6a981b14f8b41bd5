#pragma once
// CarryProductCommand: pairs a worker with a collected cradle and plays the carry sequence once:
// the worker runs to the collect point's carrierPoint while the cradle tips by 22.5 degrees
// (sign of its MoveDirection) about its local x axis over rotateDuration; the box slides off by
// PlateHalfSize along its local z into the worker's hands; the cradle is destroyed; the worker
// walks the exit path (exitPathStepDuration per point, one constant speed) and leaves the box at
// the drop point; then onWorkCompleted(worker) is called.
//
// Held (HoldAt before the box slides off): with the box in its hands the worker first steps to
// the given spot beside the truck and waits there until Release(), then walks the exit path from
// that spot. Put down on the placement (SetPutDownOnPlacement): at the end of the walk the box is
// set down on its boxPlacement (PUT_DOWN_DURATION) instead of being left at the drop point.
//
// Tween callbacks hold the command weakly: a command discarded with its workers (ClearWorkers)
// never runs another step, and a destroyed worker, cradle or box stops the sequence.
#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Object.h"

namespace Nestwork {

class CollectPoint;
class Cradle;
class ProductBox;
class Worker;

class CarryProductCommand : public std::enable_shared_from_this<CarryProductCommand> {
public:
    using WorkCompleted = std::function<void(Worker*)>;

    static constexpr float HOLD_STEP_DURATION = 0.4f;  // seconds of the step to the waiting spot
    static constexpr float PUT_DOWN_DURATION = 0.3f;   // seconds of setting the box on its placement

    CarryProductCommand(Worker* worker, Cradle* cradle);

    // Waits at `spot` (world) with the box until Release(); asked before the box slides off.
    void HoldAt(const glm::vec3& spot) { _holdSpot = spot; }
    // Lets a held worker walk on (at once, or as soon as it has the box).
    void Release();
    bool IsReleased() const { return _released; }
    // Standing at its waiting spot with the box.
    bool IsWaiting() const { return _waiting; }
    void SetPutDownOnPlacement(bool value) { _putDownOnPlacement = value; }
    // The box carried (set when the sequence starts).
    ProductBox* GetBox() const { return _box.Get(); }

    // Starts the carry sequence; does nothing when it has already started.
    void Execute(WorkCompleted onWorkCompleted);
    bool IsWorkerCarryingProduct() const;
    bool IsFinished() const;
    bool IsExecuting() const { return _isExecuting; }
    Worker* GetWorker() const { return _worker.Get(); }

private:
    void OnTilted();
    void OnSlidOff();
    void OnWalked();
    void WalkIn();

    engine::Ref<Worker> _worker;
    engine::Ref<Cradle> _cradle;
    bool _isExecuting = false;
    WorkCompleted _onWorkCompleted;
    // Taken from the cradle at the start (the cradle is gone before the walk ends).
    engine::Ref<CollectPoint> _collectPoint;
    engine::Ref<ProductBox> _box;
    std::optional<glm::vec3> _holdSpot;
    bool _released = false;
    bool _waiting = false;
    bool _putDownOnPlacement = false;
};

}  // namespace Nestwork
