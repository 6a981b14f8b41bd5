/*
 * Moves one box from a collected cradle into the house as a chain of tweens, where the end of one
 * stage starts the next: Execute, OnTilted, OnSlidOff, WalkIn, OnWalked. Each stage looks up its
 * objects again through Refs and returns early if a needed one is gone, so the chain simply stops
 * there. A hold spot adds a pause between OnSlidOff and WalkIn, and Release may come before,
 * during or after the step to that spot; _released and _waiting decide which side calls WalkIn, so
 * that it runs once.
 */
#include "game/gameplay/CarryProductCommand.h"

#include <vector>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/CollectPoint.h"
#include "game/gameplay/ConveyorRide.h"
#include "game/gameplay/Cradle.h"
#include "game/gameplay/ProductBox.h"
#include "game/gameplay/Worker.h"

namespace Nestwork {

// Stores the pair and starts nothing. The command has to be owned by a shared_ptr before Execute:
// otherwise weak_from_this() is empty, lock() fails in the callbacks and the sequence stops after
// its first tween.
CarryProductCommand::CarryProductCommand(Worker* worker, Cradle* cradle) : _worker(worker), _cradle(cradle) {}

bool CarryProductCommand::IsWorkerCarryingProduct() const {
    return _worker && _worker->isCarryingProduct;
}
bool CarryProductCommand::IsFinished() const {
    return _worker && _worker->hasReachedTarget;
}

void CarryProductCommand::Execute(WorkCompleted onWorkCompleted) {
    if (_isExecuting) return;
    // A box still riding the conveyor is not there to take yet: ask again next frame.
    if (const Cradle* riding = _cradle.Get())
        if (const ConveyorRide* ride = riding->GetComponent<ConveyorRide>(); ride && !ride->Arrived()) return;
    // Set only after the ride check, so a call made while the box is still riding leaves the
    // command unstarted and its callback unstored.
    _isExecuting = true;
    _onWorkCompleted = std::move(onWorkCompleted);
    Worker* worker = _worker.Get();
    Cradle* cradle = _cradle.Get();
    if (!worker || !cradle) return;
    _collectPoint = cradle->collectPoint;
    _box = cradle->productBox;
    CollectPoint* point = _collectPoint.Get();
    if (!point || !point->carrierPoint) {
        engine::Log::Error(
            engine::Format("Cradle '{}' has no collectPoint with a carrierPoint: its box cannot be carried",
                           cradle->gameObject()->Name()));
        return;
    }

    const glm::vec3 euler = cradle->transform()->LocalEulerAngles();
    const glm::vec3 carrier = point->carrierPoint->Position();
    worker->SetRunning(true);
    // The run and the tilt last the same rotateDuration, so the worker arrives as the cradle
    // finishes tipping. Only the tilt's completion moves the sequence on.
    engine::Tweens::Move(worker->transform(), carrier, cradle->rotateDuration).SetEase(engine::Ease::Linear);
    std::weak_ptr<CarryProductCommand> weak = weak_from_this();
    engine::Tweens::LocalRotate(
        cradle->transform(), glm::vec3(static_cast<float>(cradle->MoveDirection()) * 22.5f, euler.y, euler.z),
        cradle->rotateDuration, engine::RotateMode::Shortest)
        .SetEase(engine::Ease::Linear)
        .OnComplete([weak] {
            if (auto self = weak.lock()) self->OnTilted();
        });
}

void CarryProductCommand::OnTilted() {
    Worker* worker = _worker.Get();
    Cradle* cradle = _cradle.Get();
    ProductBox* box = _box.Get();
    if (!worker || !cradle || !box) return;
    worker->SetHolding(box);
    std::weak_ptr<CarryProductCommand> weak = weak_from_this();
    // The slide takes half of rotateDuration: with 0.5 seconds of tipping, the box slides for 0.25
    // seconds.
    engine::Tweens::BlendableLocalMoveBy(box->transform(), glm::vec3(0.0f, 0.0f, cradle->PlateHalfSize()),
                                         cradle->rotateDuration * 0.5f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([weak] {
            if (auto self = weak.lock()) self->OnSlidOff();
        });
}

void CarryProductCommand::OnSlidOff() {
    Worker* worker = _worker.Get();
    ProductBox* box = _box.Get();
    CollectPoint* point = _collectPoint.Get();
    if (!worker || !box || !point) return;

    // The box changes parent before the cradle is destroyed below, as a box still under the cradle
    // would go with it. Without a productHolder it hangs on the worker itself.
    box->transform()->SetParent(worker->productHolder ? worker->productHolder.Get() : worker->transform(),
                                true);
    // Nothing waits for these two tweens: the box settles into the hands in 0.25 seconds while the
    // worker already moves, which is done before the 0.4 second step aside ends.
    engine::Tweens::LocalMove(box->transform(), glm::vec3(0.0f), 0.25f).SetEase(engine::Ease::Linear);
    engine::Tweens::LocalRotate(box->transform(), glm::vec3(0.0f), 0.25f).SetEase(engine::Ease::Linear);
    if (Cradle* cradle = _cradle.Get()) cradle->Destroy();

    if (_holdSpot && !_released) {
        // Steps aside with the box and waits for the others.
        std::weak_ptr<CarryProductCommand> weak = weak_from_this();
        engine::Tweens::Move(worker->transform(), *_holdSpot, HOLD_STEP_DURATION)
            .SetEase(engine::Ease::Linear)
            .OnComplete([weak] {
                auto self = weak.lock();
                if (!self) return;
                // Release() came during the step: it found _waiting false and left the walk to
                // this callback.
                if (self->_released) {
                    self->WalkIn();
                    return;
                }
                self->_waiting = true;
                if (Worker* w = self->_worker.Get()) w->SetRunning(false);
            });
        return;
    }
    WalkIn();
}

// Works once; later calls do nothing. Called before the box slides off, it makes OnSlidOff skip
// the hold spot altogether.
void CarryProductCommand::Release() {
    if (_released) return;
    _released = true;
    if (!_waiting) return;  // still on its way to the spot, or not holding yet: walks on from there
    _waiting = false;
    WalkIn();
}

void CarryProductCommand::WalkIn() {
    Worker* worker = _worker.Get();
    CollectPoint* point = _collectPoint.Get();
    if (!worker || !point) return;
    std::vector<glm::vec3> path;
    for (auto& p : point->exitPath)
        if (p) path.push_back(p->Position());
    // Counts every exitPath entry, including empty ones left out of path: 4 entries at 1 second
    // each give a 4 second walk.
    const float walkTime = point->exitPathStepDuration * static_cast<float>(point->exitPath.size());
    std::weak_ptr<CarryProductCommand> weak = weak_from_this();
    if (path.empty()) {
        engine::Log::Error(
            engine::Format("CollectPoint '{}' has an empty exitPath: the box is left at the carrier point",
                           point->gameObject()->Name()));
        // Called directly, as there is no tween to call it, so the work is still reported as
        // completed.
        OnWalked();
        return;
    }
    worker->SetRunning(true);
    engine::Tweens::Path(worker->transform(), path, walkTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete([weak] {
            if (auto self = weak.lock()) self->OnWalked();
        });
}

void CarryProductCommand::OnWalked() {
    Worker* worker = _worker.Get();
    ProductBox* box = _box.Get();
    CollectPoint* point = _collectPoint.Get();
    if (!worker || !box) return;
    engine::Transform* placement = _putDownOnPlacement ? box->boxPlacement.Get() : nullptr;
    engine::Transform* drop = point ? point->dropPoint() : nullptr;
    // dropPoint() is null for an empty exitPath, so the box then ends up under the carrierPoint.
    if (!drop && point) drop = point->carrierPoint.Get();
    if (placement) {
        // Set down on its own place in the hall.
        box->transform()->SetParent(placement, true);
        engine::Tweens::LocalMove(box->transform(), glm::vec3(0.0f), PUT_DOWN_DURATION).SetEase(engine::Ease::OutQuad);
        engine::Tweens::LocalRotate(box->transform(), glm::vec3(0.0f), PUT_DOWN_DURATION);
    } else if (drop) {
        box->transform()->SetParent(drop, true);
    }
    // Set before the callback, so IsFinished() is already true when onWorkCompleted runs. A box
    // going to its placement may still be moving then, because the put-down tweens are not waited
    // for.
    worker->hasReachedTarget = true;
    worker->SetRunning(false);
    if (_onWorkCompleted) _onWorkCompleted(worker);
}

}  // namespace Nestwork
