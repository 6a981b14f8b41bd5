/*
 * Implements the tween handle, which holds no pointer to its tween but a pool serial, a slot index
 * and a generation. Each public call resolves these anew, then edits the slot's hot and cold
 * records or passes the work to the pool. When the lookup fails, setters return the handle as it
 * is, commands do nothing and queries give false or zero. Setters return the handle by value so
 * that calls can be chained.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/detail/TweenPool.h"

namespace engine {

using detail::TweenPool;

namespace {

void SetFlag(uint16_t& flags, uint16_t flag, bool on) {
    flags = static_cast<uint16_t>(on ? (flags | flag) : (flags & ~flag));
}
}  // namespace

detail::TweenPool* Tween::Pool() const {
    return detail::TweenPool::FromSerial(_system);
}

// Resolves the handle into (system, slot) or returns `fallback` from the calling function.
#define ENGINE_TWEEN_RESOLVE(fallback)                             \
    detail::TweenPool* sys = Pool();                               \
    if (!sys) return fallback;                                     \
    detail::TweenPool::Hot* h = sys->Resolve(_index, _generation); \
    if (!h) return fallback;

Tween Tween::SetDelay(float seconds) {
    ENGINE_TWEEN_RESOLVE(*this)
    seconds = std::max(0.0f, seconds);
    TweenPool::Cold& c = sys->ColdAt(_index);
    c.delay = seconds;
    // A tween standing paused at its start (never played, rewound, or played back) waits the
    // new delay at its next play; one that is running keeps its current wait.
    const bool atRest = !(h->flags & TweenPool::PLAYING) && h->position <= 0.0f;
    if (!(h->flags & TweenPool::STARTED) || atRest) {
        // SetDelay(2) on a tween in mid-play only stores the delay for later; at rest at position
        // 0 it also sets delayLeft to 2 and raises WAITING. A delay of 0 clears WAITING.
        c.delayLeft = seconds;
        SetFlag(h->flags, TweenPool::WAITING, seconds > 0.0f);
    }
    return *this;
}

Tween Tween::SetEase(Ease ease) {
    ENGINE_TWEEN_RESOLVE(*this)
    h->ease = ease;
    return *this;
}

Tween Tween::SetRelative(bool relative) {
    ENGINE_TWEEN_RESOLVE(*this)
    SetFlag(h->flags, TweenPool::RELATIVE, relative);
    return *this;
}

Tween Tween::SetUpdate(bool ignoreTimeScale) {
    ENGINE_TWEEN_RESOLVE(*this)
    SetFlag(h->flags, TweenPool::UNSCALED, ignoreTimeScale);
    return *this;
}

Tween Tween::SetSnapping(bool snapping) {
    ENGINE_TWEEN_RESOLVE(*this)
    SetFlag(h->flags, TweenPool::SNAPPING, snapping);
    return *this;
}

Tween Tween::SetTarget(Object* target) {
    ENGINE_TWEEN_RESOLVE(*this)
    sys->SetTarget(_index, target);
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) {
    ENGINE_TWEEN_RESOLVE(*this)
    TweenPool::Cold& c = sys->ColdAt(_index);
    // Only -1 keeps its special meaning; other values below 1, such as 0 or -5, become 1.
    c.loops = loops == -1 ? -1 : std::max(1, loops);
    c.loopType = type;
    // REPEAT repeats in the hot flags what loops and loopType say in the cold record, so code that
    // changes either must refresh it.
    SetFlag(h->flags, TweenPool::REPEAT, c.loops == -1 && type == LoopType::Restart);
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) {
    ENGINE_TWEEN_RESOLVE(*this)
    SetFlag(h->flags, TweenPool::AUTO_KILL, autoKill);
    return *this;
}

Tween Tween::SetDuration(float seconds) {
    ENGINE_TWEEN_RESOLVE(*this)
    sys->SetDuration(_index, seconds);
    return *this;
}

// Slot 1 is the update callback, mirrored in HAS_ON_UPDATE; passing an empty callback clears the
// flag. The index is not checked, so it must be valid for the callbacks array.
Tween Tween::SetCallback(int which, TweenCallback&& callback) {
    ENGINE_TWEEN_RESOLVE(*this)
    if (which == 1) SetFlag(h->flags, TweenPool::HAS_ON_UPDATE, static_cast<bool>(callback));
    // Moved only after the flag is set, since a moved-from callback can no longer tell whether it
    // held anything.
    sys->ColdAt(_index).callbacks[which] = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    ENGINE_TWEEN_RESOLVE()
    (void)h;
    sys->KillSlot(_index, complete);
}

void Tween::Complete() {
    ENGINE_TWEEN_RESOLVE()
    (void)h;
    sys->CompleteNow(_index);
}

// Clears only PLAYING, so position, direction and any remaining delay stay for the next Play.
void Tween::Pause() {
    ENGINE_TWEEN_RESOLVE()
    h->flags &= ~TweenPool::PLAYING;
}

// Has no effect on a completed tween; PlayBackwards, by contrast, clears COMPLETE itself.
void Tween::Play() {
    ENGINE_TWEEN_RESOLVE()
    if (!(h->flags & TweenPool::COMPLETE)) h->flags |= TweenPool::PLAYING;
}

void Tween::PlayForward() {
    ENGINE_TWEEN_RESOLVE()
    h->flags &= ~TweenPool::BACKWARDS;
    // The direction changes even on a completed tween, but that tween does not start again.
    if (!(h->flags & TweenPool::COMPLETE)) h->flags |= TweenPool::PLAYING;
}

// Dropping COMPLETE lets a finished tween run back from its end.
void Tween::PlayBackwards() {
    ENGINE_TWEEN_RESOLVE()
    h->flags = static_cast<uint16_t>((h->flags | TweenPool::BACKWARDS | TweenPool::PLAYING) &
                                     ~TweenPool::COMPLETE);
}

void Tween::Rewind() {
    ENGINE_TWEEN_RESOLVE()
    (void)h;
    sys->Rewind(_index);
}

void Tween::Restart() {
    ENGINE_TWEEN_RESOLVE()
    sys->Rewind(_index);
    // The slot is resolved again after the rewind instead of reusing h, and nothing is played if
    // that fails.
    if ((h = sys->Resolve(_index, _generation))) h->flags |= TweenPool::PLAYING;
}

bool Tween::IsActive() const {
    ENGINE_TWEEN_RESOLVE(false)
    (void)h;
    // A slot that resolves is not enough: the tween's target must be alive too.
    return sys->TargetAlive(_index);
}

// Needs PLAYING set and COMPLETE clear. WAITING is not looked at, so a tween still in its delay
// counts as playing.
bool Tween::IsPlaying() const {
    ENGINE_TWEEN_RESOLVE(false)
    return (h->flags & (TweenPool::PLAYING | TweenPool::COMPLETE)) == TweenPool::PLAYING &&
           sys->TargetAlive(_index);
}

bool Tween::IsComplete() const {
    ENGINE_TWEEN_RESOLVE(false)
    return (h->flags & TweenPool::COMPLETE) != 0 && sys->TargetAlive(_index);
}

// A handle that does not resolve gives 0, the same as a tween at its start; IsActive helps tell
// them apart.
float Tween::Elapsed() const {
    ENGINE_TWEEN_RESOLVE(0.0f)
    return h->position;
}

float Tween::Duration() const {
    ENGINE_TWEEN_RESOLVE(0.0f)
    return h->duration;
}

#undef ENGINE_TWEEN_RESOLVE

}  // namespace engine
