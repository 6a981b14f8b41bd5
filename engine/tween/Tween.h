#pragma once
// Tween: a small value handle to one running tween of the engine's TweenSystem.
//
// Handles are made by the engine::Tweens factory functions and configured fluently:
//     engine::Tween t = engine::Tweens::Move(transform, target, 0.5f)
//                           .SetEase(engine::Ease::OutBack).SetDelay(0.1f).OnComplete([this] { Land(); });
// A handle is 12 bytes and may be copied freely. Once its tween is killed (or completes and
// auto-kills, the default) the handle reads as inactive and every call on it does nothing, so a
// stale handle is safe to keep. Configuration calls (delay, ease, relative, time, snapping,
// loops) take effect when made before the tween starts, i.e. in the frame it is created.
//
// Timing (see TweenSystem for the frame phase): a tween made before the frame's tween phase
// advances in that frame already. It waits its delay, then starts: it reads its start value,
// calls OnStart, and from then on every advance applies the eased value and calls OnUpdate; the
// advance that reaches the end applies the end value exactly, calls OnUpdate and then OnComplete.
// Callbacks may create, kill and complete tweens (this one too) and destroy objects.
#include <cstdint>

#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"

namespace engine {

class Object;
namespace detail {
class TweenPool;
}

// How a tween with several loops goes round: from the start again, or back and forth.
enum class LoopType : uint8_t { Restart, Yoyo };

// How rotation tweens turn: the shortest way to the end orientation (never more than half a
// turn), or by interpolating Euler angles (so (0, 720, 0) turns twice).
enum class RotateMode : uint8_t { Shortest, Euler };

// Signature of tween callbacks; captures are limited to 48 bytes (see InlineFunction).
using TweenCallback = InlineFunction<void()>;

class Tween {
public:
    // An empty handle (inactive).
    Tween() = default;

    // Seconds to wait after the tween is made (or restarted or rewound) before it plays; set on a
    // tween paused at its start, it is waited at the next play. Default 0.
    Tween SetDelay(float seconds);
    // Easing curve; default Ease::OutQuad.
    Tween SetEase(Ease ease);
    // The end value is an offset from the start value read when the tween starts.
    Tween SetRelative(bool relative = true);
    // true: advances with unscaled (real) frame time, unaffected by the time scale.
    Tween SetUpdate(bool ignoreTimeScale);
    // Rounds every applied value to whole units.
    Tween SetSnapping(bool snapping = true);
    // The object the tween belongs to: Kill(target) stops it, destroying the target stops it
    // without callbacks. Transform tweens start with their transform as the target; nullptr clears.
    Tween SetTarget(Object* target);
    // Plays `loops` times (-1: forever; values below 1 other than -1 mean once). OnComplete comes
    // after the last loop.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart);
    // true (default): the tween is killed when it completes; false: it stays, paused at its end,
    // and can be played backwards, rewound or restarted.
    Tween SetAutoKill(bool autoKill);
    // Changes the length of one loop in seconds, keeping the played fraction.
    Tween SetDuration(float seconds);

    // Callbacks (see the timing above). Setting one replaces the previous one.
    template <class F>
    Tween OnStart(F&& f) {
        return SetCallback(0, TweenCallback(std::forward<F>(f)));
    }
    template <class F>
    Tween OnUpdate(F&& f) {
        return SetCallback(1, TweenCallback(std::forward<F>(f)));
    }
    template <class F>
    Tween OnComplete(F&& f) {
        return SetCallback(2, TweenCallback(std::forward<F>(f)));
    }

    // Stops the tween; with complete it first jumps to its end (calling OnStart if it had not
    // started, then OnUpdate and OnComplete).
    void Kill(bool complete = false);
    // Jumps to the end now (as Kill(true) but honouring SetAutoKill(false)).
    void Complete();
    // Pauses / resumes in the current direction. Play does nothing on a completed tween.
    void Pause();
    void Play();
    // Plays towards the end / back towards the start (backwards ignores loops and delay).
    void PlayForward();
    void PlayBackwards();
    // Goes back to the start value and pauses; the delay will be waited again.
    void Rewind();
    // Rewinds and plays from the start, delay included.
    void Restart();

    // The tween exists: not killed, not auto-killed, its target not destroyed.
    bool IsActive() const;
    // Active, not paused and not at its end.
    bool IsPlaying() const;
    // Reached its end (only observable with SetAutoKill(false)).
    bool IsComplete() const;
    // Seconds played of the current loop, delay excluded; 0 when inactive.
    float Elapsed() const;
    // Seconds of one loop, delay excluded; 0 when inactive.
    float Duration() const;

    bool operator==(const Tween&) const = default;

private:
    friend class detail::TweenPool;
    Tween(uint32_t system, uint32_t index, uint32_t generation)
        : _system(system), _index(index), _generation(generation) {}
    Tween SetCallback(int which, TweenCallback&& callback);
    detail::TweenPool* Pool() const;

    uint32_t _system = 0;  // serial of the owning TweenSystem (0: none)
    uint32_t _index = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
