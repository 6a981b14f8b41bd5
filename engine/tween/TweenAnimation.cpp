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
struct ColorResolverStore {
    TweenAnimation::ColorResolver resolver;
};
}  // namespace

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
    if (autoPlay && !controlledBeforeStart_) PlayForward();
}

void TweenAnimation::OnDestroy() {
    tween_.Kill();
}

void TweenAnimation::PlayForward() {
    if (!HasStarted()) controlledBeforeStart_ = true;
    Tween t = EnsureTween();
    t.SetDuration(duration);
    t.SetDelay(delay);  // waited only when the tween stands at its start
    t.PlayForward();
}

void TweenAnimation::PlayBackwards() {
    if (!HasStarted()) controlledBeforeStart_ = true;
    Tween t = EnsureTween();
    t.SetDuration(duration);
    t.PlayBackwards();
}

void TweenAnimation::Rewind() {
    if (!HasStarted()) controlledBeforeStart_ = true;
    tween_.Rewind();
}

void TweenAnimation::Pause() {
    if (!HasStarted()) controlledBeforeStart_ = true;
    tween_.Pause();
}

void TweenAnimation::Play() {
    if (!HasStarted()) controlledBeforeStart_ = true;
    Tween t = EnsureTween();
    t.SetDuration(duration);
    t.SetDelay(delay);
    t.Play();
}

void TweenAnimation::Restart() {
    if (!HasStarted()) controlledBeforeStart_ = true;
    Tween t = EnsureTween();
    t.SetDuration(duration);
    t.SetDelay(delay);
    t.Restart();
}

void TweenAnimation::Complete() {
    if (!HasStarted()) controlledBeforeStart_ = true;
    EnsureTween().Complete();
}

bool TweenAnimation::ResolveColorAccess() {
    if (colorAccess_.get && colorAccess_.set) return true;
    const ColorResolver& resolver = Engine().Storage<ColorResolverStore>().resolver;
    if (resolver && resolver(*gameObject(), colorAccess_) && colorAccess_.get && colorAccess_.set)
        return true;
    Log::Error(
        fmt::format("TweenAnimation on '{}': a {} animation needs a graphic colour; add a graphic to the "
                    "object or call SetColorAccess",
                    gameObject()->Name(), kind == TweenAnimationKind::Fade ? "Fade" : "Color"));
    return false;
}

Tween TweenAnimation::EnsureTween() {
    if (tween_.IsActive()) return tween_;
    Transform* tr = transform();
    Tween t;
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
            if (!ResolveColorAccess()) return Tween();
            t = Tweens::Float([this] { return colorAccess_.get().a; },
                              [this](float a) { colorAccess_.set(colorAccess_.get().WithAlpha(a)); },
                              endAlpha, duration);
            break;
        case TweenAnimationKind::Color:
            if (!ResolveColorAccess()) return Tween();
            t = Tweens::Color([this] { return colorAccess_.get(); },
                              [this](const engine::Color& c) { colorAccess_.set(c); }, endColor, duration);
            break;
    }
    t.SetTarget(this)
        .SetEase(ease)
        .SetRelative(relative)
        .SetLoops(loops, loopType)
        .SetUpdate(ignoreTimeScale)
        .SetAutoKill(autoKill)
        .SetDelay(delay)
        .Pause();
    tween_ = t;
    return tween_;
}

}  // namespace engine
