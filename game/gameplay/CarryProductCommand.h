#pragma once
// CarryProductCommand: pairs a worker with a collected cradle and plays the carry sequence once:
// the worker runs to the collect point's carrierPoint while the cradle tips by 22.5 degrees
// (sign of its MoveDirection) about its local x axis over rotateDuration; the box slides off by
// PlateHalfSize along its local z into the worker's hands; the cradle is destroyed; the worker
// walks the exit path (exitPathStepDuration per point, one constant speed) and leaves the box at
// the drop point; then onWorkCompleted(worker) is called.
//
// Tween callbacks hold the command weakly: a command discarded with its workers (ClearWorkers)
// never runs another step, and a destroyed worker, cradle or box stops the sequence.
#include <functional>
#include <memory>

#include "engine/core/Object.h"

namespace Nestwork {

class CollectPoint;
class Cradle;
class ProductBox;
class Worker;

class CarryProductCommand : public std::enable_shared_from_this<CarryProductCommand> {
public:
    using WorkCompleted = std::function<void(Worker*)>;

    CarryProductCommand(Worker* worker, Cradle* cradle);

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

    engine::Ref<Worker> _worker;
    engine::Ref<Cradle> _cradle;
    bool _isExecuting = false;
    WorkCompleted _onWorkCompleted;
    // Taken from the cradle at the start (the cradle is gone before the walk ends).
    engine::Ref<CollectPoint> _collectPoint;
    engine::Ref<ProductBox> _box;
};

}  // namespace Nestwork
