/*
 * Builds one tween from the component's fields when it is first needed and drives that same tween
 * afterwards. PlayForward, Play, PlayBackwards, Restart and Complete get it from EnsureTween,
 * which hands back the live tween or makes a new, paused one; Rewind and Pause act only on a tween
 * that already exists. Edits to duration and delay reach a kept tween because the play calls copy
 * them over before starting it. Fade and Color also need _colorAccess, filled by the caller or by
 * the resolver held in the engine's storage.
 */
#include "engine/tween/TweenAnimation.h"
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {
// Type used as the key into Engine::Storage, so each engine holds its own resolver instead of
// sharing a global one.
struct ColorResolverStore {
    TweenAnimation::ColorResolver resolver;
};
}  // namespace

// The colour access is not among the registered fields, so data alone cannot supply it: code or
// the resolver must.
void TweenAnimation::Describe(TypeBuilder<TweenAnimation>& t) {
    t.Field("kind", &TweenAnimation::kind);
    t.Field("endValue", &TweenAnimation::endValue);
    t.Field("endAlpha", &TweenAnimation::endAlpha);
    t.Field("endColor", &TweenAnimation::endColor);
    t.Field("duration", &TweenAnimation::duration);
    t.Field("delay", &TweenAnimation::delay);
    t.Field("ease", &TweenAnimation::ease);
    t.Field("relative", &TweenAnimation::relative);
    t.Field("autoPlay", &TweenAnimation::autoPlay);
    t.Field("autoKill", &TweenAnimation::autoKill);
    t.Field("loops", &TweenAnimation::loops);
    t.Field("loopType", &TweenAnimation::loopType);
    t.Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale);
    t.Field("rotateMode", &TweenAnimation::rotateMode);
    t.Field("vibrato", &TweenAnimation::vibrato);
    t.Field("elasticity", &TweenAnimation::elasticity);
    t.Method("PlayForward", &TweenAnimation::PlayForward);
    t.Method("PlayBackwards", &TweenAnimation::PlayBackwards);
    t.Method("Rewind", &TweenAnimation::Rewind);
    t.Method("Pause", &TweenAnimation::Pause);
    t.Method("Play", &TweenAnimation::Play);
    t.Method("Restart", &TweenAnimation::Restart);
    t.Method("Complete", &TweenAnimation::Complete);
    t.Method("SetDuration", &TweenAnimation::SetDuration);
    t.Method("SetDelay", &TweenAnimation::SetDelay);
}

void TweenAnimation::SetColorResolver(engine::Engine& engine, ColorResolver resolver) {
    engine.Storage<ColorResolverStore>().resolver = std::move(resolver);
}

void TweenAnimation::Start() {
    // A control call made before Start wins: without the flag, an early Pause or PlayBackwards
    // would be overridden here by PlayForward.
    if (autoPlay && !_controlledBeforeStart) PlayForward();
}

void TweenAnimation::OnDestroy() {
    // Kills without completing, so the animated value stays where it is and no completion callback
    // runs. The Fade and Color lambdas hold `this`, so the tween must not run on after the
    // component.
    _tween.Kill();
}

void TweenAnimation::PlayForward() {
    if (!HasStarted()) _controlledBeforeStart = true;
    Tween t = EnsureTween();
    // Rescales a tween under way: halfway through 1 s, a new duration of 2 s leaves it at 1 s
    // played, still halfway.
    t.SetDuration(duration);
    t.SetDelay(delay);  // waited only when the tween stands at its start
    t.PlayForward();
}

void TweenAnimation::PlayBackwards() {
    if (!HasStarted()) _controlledBeforeStart = true;
    Tween t = EnsureTween();
    t.SetDuration(duration);
    t.PlayBackwards();
}

void TweenAnimation::Rewind() {
    if (!HasStarted()) _controlledBeforeStart = true;
    // Does nothing on the empty handle before the first play, yet the flag set above still cancels
    // autoPlay.
    _tween.Rewind();
}

void TweenAnimation::Pause() {
    if (!HasStarted()) _controlledBeforeStart = true;
    _tween.Pause();
}

void TweenAnimation::Play() {
    if (!HasStarted()) _controlledBeforeStart = true;
    Tween t = EnsureTween();
    t.SetDuration(duration);
    t.SetDelay(delay);
    t.Play();
}

void TweenAnimation::Restart() {
    if (!HasStarted()) _controlledBeforeStart = true;
    Tween t = EnsureTween();
    t.SetDuration(duration);
    t.SetDelay(delay);
    t.Restart();
}

void TweenAnimation::Complete() {
    if (!HasStarted()) _controlledBeforeStart = true;
    // Without an earlier play this makes the tween and finishes it at once, so the end value
    // applies without waiting for a frame.
    EnsureTween().Complete();
}

bool TweenAnimation::ResolveColorAccess() {
    // Both halves are required, since the tween reads through get and writes through set. Once
    // found they are kept, so the resolver is not asked again.
    if (_colorAccess.get && _colorAccess.set) return true;
    const ColorResolver& resolver = Engine().Storage<ColorResolverStore>().resolver;
    if (resolver && resolver(*gameObject(), _colorAccess) && _colorAccess.get && _colorAccess.set)
        return true;
    Log::Error(
        fmt::format("TweenAnimation on '{}': a {} animation needs a graphic colour; add a graphic to the "
                    "object or call SetColorAccess",
                    gameObject()->Name(), kind == TweenAnimationKind::Fade ? "Fade" : "Color"));
    return false;
}

Tween TweenAnimation::EnsureTween() {
    // Active includes paused and finished-but-kept tweens, whose start value must survive. With
    // autoKill a finished tween is inactive, so a new one reads its start afresh: a relative
    // LocalMove by 1 goes from 0 to 1, then on the next play from 1 to 2.
    if (_tween.IsActive()) return _tween;
    Transform* tr = transform();
    Tween t;
    // There is no default case: a kind outside the enum leaves `t` empty, and the calls on it
    // below do nothing.
    switch (kind) {
        case TweenAnimationKind::Move:
            t = Tweens::Move(tr, endValue, duration);
            break;
        case TweenAnimationKind::LocalMove:
            t = Tweens::LocalMove(tr, endValue, duration);
            break;
        case TweenAnimationKind::Rotate:
            t = Tweens::Rotate(tr, endValue, duration, rotateMode);
            break;
        case TweenAnimationKind::LocalRotate:
            t = Tweens::LocalRotate(tr, endValue, duration, rotateMode);
            break;
        case TweenAnimationKind::Scale:
            t = Tweens::Scale(tr, endValue, duration);
            break;
        case TweenAnimationKind::PunchPosition:
            t = Tweens::PunchLocalPosition(tr, endValue, duration, vibrato, elasticity);
            break;
        case TweenAnimationKind::PunchScale:
            t = Tweens::PunchScale(tr, endValue, duration, vibrato, elasticity);
            break;
        case TweenAnimationKind::PunchRotation:
            t = Tweens::PunchRotation(tr, endValue, duration, vibrato, elasticity);
            break;
        case TweenAnimationKind::Fade:
            // Returning before _tween is assigned leaves it inactive, so the caller's calls have
            // no effect and the next play tries to resolve the colour again.
            if (!ResolveColorAccess()) return Tween();
            // The setter reads the colour anew at each advance and replaces only its alpha, so
            // red, green and blue changed by other code during the fade are kept.
            t = Tweens::Float([this] { return _colorAccess.get().a; },
                              [this](float a) { _colorAccess.set(_colorAccess.get().WithAlpha(a)); },
                              endAlpha, duration);
            break;
        case TweenAnimationKind::Color:
            if (!ResolveColorAccess()) return Tween();
            // Writes all four channels, so an alpha set elsewhere while this runs is overwritten.
            t = Tweens::Color([this] { return _colorAccess.get(); },
                              [this](const engine::Color& c) { _colorAccess.set(c); }, endColor, duration);
            break;
    }
    // The factories return a playing tween, so Pause comes last to hold it at its start until the
    // caller picks a direction. SetTarget replaces the transform set by the factory. Ease,
    // relative and loops are applied only here: later edits to those fields reach the next tween
    // made, not this one.
    t.SetTarget(this)
        .SetEase(ease)
        .SetRelative(relative)
        .SetLoops(loops, loopType)
        .SetUpdate(ignoreTimeScale)
        .SetAutoKill(autoKill)
        .SetDelay(delay)
        .Pause();
    _tween = t;
    return _tween;
}

}  // namespace engine
