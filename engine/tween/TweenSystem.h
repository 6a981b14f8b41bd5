#pragma once
// TweenSystem: the scheduler of every tween and delayed call of one engine run.
//
// Sections: frame behaviour · kills and queries · pool. The pool's layout and the stepping code
// are internals of engine/tween (detail/TweenPool.h); game code sees handles and this API only.
//
// Frame behaviour. Tweens advance in the frame's tween phase (step 8 of the frame order in
// engine/core/Engine.h): after Update and the routines, before LateUpdate. Scaled tweens advance
// by the frame's deltaTime (time scale applied, clamped), unscaled ones by unscaledDeltaTime.
// Tweens advance in creation order; one made during the tween phase (from a callback) first
// advances in the next frame. A tween within 10 microseconds of its end (or of the end of its
// delay) counts as there, so that frame times that add up to a duration in exact arithmetic never
// cost one more frame in float arithmetic.
//
// Targets. A tween may belong to an Object (its target). Kill(target) stops its tweens; a tween
// whose target (or whose transform) has been destroyed is killed without callbacks at its next
// advance and reads as inactive at once.
//
// Pool. Tweens live in a pool of slots reused after a kill; once the pool has held as many
// tweens as are alive at a time, creating a tween allocates nothing (a path allocates only when
// it has more points than its slot held before).
//
// Callables. Callbacks, getters and setters are stored inline (InlineFunction, at most 48 bytes
// of captures, checked at compile time) rather than in std::function, which allocates for larger
// captures. A float tween bound to a float, or whose setter is a lambda capturing one pointer,
// keeps all it needs for a frame in one 40-byte record, the setter's bytes handed to a plain
// function pointer in a register: no allocation, one indirect call, nothing read from the pool
// while user code runs. Runs of such tweens with the same ease go through a loop specialised
// for that ease.
#include <cstddef>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSystem : public System {
public:
    explicit TweenSystem(engine::Engine& engine);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The tween system of the current engine (created on first use).
    static TweenSystem& Current();

    // Frame phase 8: advances every playing tween (see above).
    void Tweens(float deltaTime, float unscaledDeltaTime) override;

    // Kills every tween whose target is `target`; with complete each first jumps to its end and
    // calls its callbacks (in creation order). Returns how many were killed.
    int Kill(const Object* target, bool complete = false);
    // Kills every tween (see Kill).
    int KillAll(bool complete = false);
    // True when some active tween has `target` as its target.
    bool IsTweening(const Object* target) const;
    // Number of active tweens (playing, paused or waiting for their delay).
    int ActiveCount() const;

    // Part of the state snapshot (engine/core/StateHash.h): how many tweens are running.
    const char* StateName() const override { return "tweens"; }
    void HashState(StateHasher& hasher) const override;

    // Number of slots in the pool; it only grows.
    size_t PoolSize() const;
    // Makes room for `count` tweens now, so that creating up to that many does not allocate.
    void Reserve(size_t count);

private:
    friend class detail::TweenPool;  // TweenPool::Current() reaches the pool of the current engine

    std::unique_ptr<detail::TweenPool> _pool;
};

}  // namespace engine
