/*
 * Drives frame coroutines through records, one per started routine. Starting a routine hands its
 * coroutine frame to a record and runs it to its first wait; the awaiter then notes in that record
 * which coroutine to resume and on what condition. The resume functions, one per point of the
 * frame, first gather the records whose wait is over and then resume them. Stopping only marks a
 * record done; the sweep that frees marked records is put off while a routine is on the call
 * stack.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing the exception in flight is what lets the handlers below tell its type.
        throw;
    } catch (const std::exception& e) {
        Log::Error(fmt::format("A routine ended with an exception: {}", e.what()));
    } catch (...) {
        Log::Error("A routine ended with an unknown exception");
    }
    if (record) record->done = true;
}

void RoutineAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineRecord* r = h.promise().record;
    if (!r) return;
    engine::Engine& e = Engine::Current();
    // The innermost coroutine, which may be one the root is awaiting, so a later Resume enters
    // there and not at the root.
    r->current = h;
    r->wait = wait;
    // Between frames, "the next frame" is the coming one.
    r->registeredFrame = e.Time().inFrame ? e.Time().frameCount : e.Time().frameCount - 1;
    // ResumeFixedUpdate wants a count above this one, so at least one more NotifyFixedStep must
    // come before the wait ends.
    r->registeredFixedStep = e.Routines().FixedStepCount();
    r->predicate = std::move(predicate);
    // At time 2.0, a wait of 0.5 gives a wakeTime of 2.5.
    if (wait == RoutineWait::Seconds) r->wakeTime = e.Time().time + seconds;
    if (wait == RoutineWait::SecondsRealtime) r->wakeTime = e.Time().unscaledTime + seconds;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : _records)
        if (r->root) r->root.destroy();
    _records.clear();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    // Ids count up from 1, so 0 can stand for "nothing started".
    if (!routine.Valid()) return 0;
    auto rec = std::make_unique<RoutineRecord>();
    RoutineRecord* r = rec.get();
    r->id = _nextId++;
    r->owner = Ref<Component>(&owner);
    // Release empties the Routine, so its destructor does not destroy the frame the record now
    // owns.
    auto handle = routine.Release();
    handle.promise().record = r;
    r->root = handle;
    r->current = handle;
    _records.push_back(std::move(rec));
    // Copied before Resume, because Collect may free the record if the routine ends without
    // waiting.
    const RoutineId id = r->id;
    Resume(*r);
    Collect();
    return id;
}

void RoutineScheduler::Resume(RoutineRecord& r) {
    if (r.done || r.running) return;
    // Cleared before resuming: the next co_await writes its wait into this same record, and
    // clearing afterwards would erase it.
    r.wait = RoutineWait::None;
    r.predicate = nullptr;
    r.running = true;
    ++_resuming;
    r.current.resume();
    --_resuming;
    r.running = false;
    if (r.root && r.root.done()) r.done = true;
}

// A routine that stops itself still runs on to its next wait, since Collect does nothing while one
// is being resumed.
void RoutineScheduler::Stop(RoutineId id) {
    for (auto& r : _records)
        if (r->id == id) r->done = true;
    Collect();
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    bool any = false;
    for (auto& r : _records)
        if (!r->done && r->owner.Get() == &owner) {
            r->done = true;
            any = true;
        }
    if (any) Collect();
}

void RoutineScheduler::StopAllOfObject(const void* gameObject) {
    for (auto& r : _records) {
        Component* c = r->owner.Get();
        // Records whose owner no longer resolves are ended here too, whatever object was asked
        // for.
        if (!c || c->gameObject() == gameObject) r->done = true;
    }
    Collect();
}

void RoutineScheduler::Collect() {
    if (_resuming > 0) return;  // a running routine's frame must not be destroyed under it
    // Destroying a frame may run destructors that stop other routines: take the list first.
    std::vector<std::unique_ptr<RoutineRecord>> finished;
    for (auto& r : _records)
        if (r->done || !r->owner) finished.push_back(std::move(r));
    std::erase_if(_records, [](auto& p) { return !p; });
    for (auto& r : finished)
        if (r->root) {
            // Destroying the root frame also destroys a nested Routine held in it, whose
            // destructor destroys its own frame.
            auto h = r->root;
            r->root = {};
            h.destroy();
        }
}

void RoutineScheduler::ResumeFrameWaits() {
    engine::Engine& e = Engine::Current();
    const int64_t frame = e.Time().frameCount;
    std::vector<RoutineRecord*> ready;
    for (auto& r : _records) {
        if (r->done || r->running || !r->owner) continue;
        bool wake = false;
        switch (r->wait) {
            case RoutineWait::NextFrame:
                wake = r->registeredFrame < frame;
                break;
            case RoutineWait::Seconds:
                // The small margin absorbs rounding in the clock sums, so a wait does not slip a
                // frame for a tiny shortfall.
                wake = r->registeredFrame < frame && e.Time().time + 1e-9 >= r->wakeTime;
                break;
            case RoutineWait::SecondsRealtime:
                wake = r->registeredFrame < frame && e.Time().unscaledTime + 1e-9 >= r->wakeTime;
                break;
            case RoutineWait::Until:
                wake = r->predicate && r->predicate();
                break;
            default:
                break;
        }
        if (wake) ready.push_back(r.get());
    }
    ResumeList(ready);
}

// The list is gathered before anything resumes, so a routine that waits for the end of frame again
// is not resumed twice in one call.
void RoutineScheduler::ResumeEndOfFrame() {
    std::vector<RoutineRecord*> ready;
    for (auto& r : _records)
        if (!r->done && r->wait == RoutineWait::EndOfFrame) ready.push_back(r.get());
    ResumeList(ready);
}

void RoutineScheduler::ResumeFixedUpdate() {
    std::vector<RoutineRecord*> ready;
    for (auto& r : _records)
        if (!r->done && r->wait == RoutineWait::FixedUpdate && r->registeredFixedStep < _fixedSteps)
            ready.push_back(r.get());
    ResumeList(ready);
}

void RoutineScheduler::ResumeList(const std::vector<RoutineRecord*>& ready) {
    if (ready.empty()) return;
    // Records stay alive while resuming (Collect is deferred), so the pointers hold.
    for (RoutineRecord* r : ready) {
        // Checked again because a routine resumed earlier in this list may have stopped this one
        // or destroyed its owner.
        if (r->done || !r->owner) continue;
        Resume(*r);
    }
    Collect();
}

}  // namespace engine
