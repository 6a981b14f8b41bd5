#pragma once
// Frame routines on C++20 coroutines.
//
// A routine is a function returning engine::Routine that uses co_await on one of the waits
// below. Component::StartRoutine runs it synchronously up to its first wait; the engine resumes
// it at the point of the frame its wait names (see Engine.h):
//   co_await NextFrame();                    step 7 of the next frame
//   co_await WaitForSeconds(s);              step 7 of the first frame where game time has grown by s
//   co_await WaitForSecondsRealtime(s);      same, in unscaled time
//   co_await WaitForEndOfFrame();            step 11 of this frame
//   co_await WaitForFixedUpdate();           after the FixedUpdate pass of the next fixed step
//   co_await WaitUntil([]{ return ...; });   step 7 of the first frame where the predicate holds
//   co_await OtherRoutine();                 runs another routine to its end, in line
// A routine ends when its function returns, when stopped, or when its component's object is
// deactivated or destroyed (its frame is destroyed at the wait, so locals are released).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Coroutine.h"

namespace engine {

class Component;
class Engine;
using RoutineId = uint64_t;

enum class RoutineWait { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, FixedUpdate, Until };

struct RoutineRecord {
    RoutineId id = 0;
    Ref<Component> owner;
    std::coroutine_handle<> root;
    std::coroutine_handle<> current;  // innermost suspended coroutine
    RoutineWait wait = RoutineWait::None;
    double wakeTime = 0.0;
    int64_t registeredFrame = 0;
    int64_t registeredFixedStep = 0;
    std::function<bool()> predicate;
    bool done = false;
    bool running = false;
};

class Routine {
public:
    struct promise_type {
        RoutineRecord* record = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.record) p.record->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = o._handle;
            o._handle = {};
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }
    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() {
        Handle h = _handle;
        _handle = {};
        return h;
    }

    // Awaiting a routine from another runs it in line to its end.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        _handle.promise().record = parent.promise().record;
        _handle.promise().continuation = parent;
        if (_handle.promise().record) _handle.promise().record->current = _handle;
        return _handle;
    }
    void await_resume() noexcept {}

private:
    Handle _handle;
};

// Awaiter base: records what the routine waits for and where to resume it.
struct RoutineAwaiter {
    RoutineWait wait;
    double seconds = 0.0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

inline RoutineAwaiter NextFrame() {
    return {RoutineWait::NextFrame, 0.0, nullptr};
}
inline RoutineAwaiter WaitForSeconds(double s) {
    return {RoutineWait::Seconds, s, nullptr};
}
inline RoutineAwaiter WaitForSecondsRealtime(double s) {
    return {RoutineWait::SecondsRealtime, s, nullptr};
}
inline RoutineAwaiter WaitForEndOfFrame() {
    return {RoutineWait::EndOfFrame, 0.0, nullptr};
}
inline RoutineAwaiter WaitForFixedUpdate() {
    return {RoutineWait::FixedUpdate, 0.0, nullptr};
}
inline RoutineAwaiter WaitUntil(std::function<bool()> p) {
    return {RoutineWait::Until, 0.0, std::move(p)};
}
inline RoutineAwaiter WaitWhile(std::function<bool()> p) {
    return {RoutineWait::Until, 0.0, [p = std::move(p)] { return !p(); }};
}

// Owns and resumes the routines of one engine.
class RoutineScheduler {
public:
    // Waits read the clocks of the engine running the frame (Engine::Current()).
    explicit RoutineScheduler(engine::Engine&) {}
    ~RoutineScheduler();

    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAllOf(const Component& owner);
    void StopAllOfObject(const void* gameObject);
    // Resumes routines whose wait is over at this point of the frame.
    void ResumeFrameWaits();  // next frame, seconds, realtime, until
    void ResumeEndOfFrame();
    void ResumeFixedUpdate();
    void NotifyFixedStep() { ++_fixedSteps; }
    size_t Count() const { return _records.size(); }
    int64_t FixedStepCount() const { return _fixedSteps; }

private:
    friend struct RoutineAwaiter;
    void Resume(RoutineRecord& r);
    void Collect();
    void ResumeList(const std::vector<RoutineRecord*>& ready);
    std::vector<std::unique_ptr<RoutineRecord>> _records;
    RoutineId _nextId = 1;
    int64_t _fixedSteps = 0;
    int _resuming = 0;
};

}  // namespace engine
