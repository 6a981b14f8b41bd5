#pragma once
// TweenAnimation: a tween configured in data on a scene object (kind, end value, duration,
// delay, ease, relative, loops, auto-play) and driven by game code or data-bound events.
//
// The tween is made at the first play (or at Start with autoPlay) and then kept (it does not
// auto-kill unless autoKill is set), so it can go forward and back between the same two values:
// its start value is read once, when it first starts. Its target is this component: killing the
// tweens of the transform leaves it alone; destroying the component or its object stops it.
// duration and delay may be changed at any time before a play: PlayForward from the start waits
// the current `delay`, and every play uses the current `duration` (keeping the played fraction).
// A play-control call made before Start cancels autoPlay for that start.
//
// Fade and Color animate the colour of the object's graphic, reached through a ColorAccess: set
// one with SetColorAccess, or let the per-run resolver that the UI module installs find it.
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

template <class T>
class TypeBuilder;

// What a TweenAnimation animates. Transform kinds use endValue; Fade uses endAlpha; Color uses
// endColor. Punch kinds punch by endValue (rotation: Euler degrees) with vibrato and elasticity.
enum class TweenAnimationKind : uint8_t {
    Move,
    LocalMove,
    Rotate,
    LocalRotate,
    Scale,
    PunchPosition,
    PunchScale,
    PunchRotation,
    Fade,
    Color,
};

class TweenAnimation : public Component {
public:
    // Colour of the animated graphic, for Fade and Color.
    struct ColorAccess {
        std::function<engine::Color()> get;
        std::function<void(const engine::Color&)> set;
    };
    // Finds the colour of a graphic on `object`; false when there is none.
    using ColorResolver = std::function<bool(GameObject& object, ColorAccess& out)>;

    TweenAnimationKind kind = TweenAnimationKind::LocalMove;
    glm::vec3 endValue{0.0f};
    float endAlpha = 0.0f;
    engine::Color endColor = engine::Color::White();
    float duration = 1.0f;  // seconds of one loop
    float delay = 0.0f;     // seconds waited by PlayForward from the start and by Restart
    Ease ease = Ease::OutQuad;
    bool relative = false;  // endValue is an offset from the start value
    bool autoPlay = true;   // PlayForward at Start
    bool autoKill = false;  // kill the tween when it completes (later plays make a new one)
    int loops = 1;          // -1: forever
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;  // advance in real time
    RotateMode rotateMode = RotateMode::Shortest;
    int vibrato = 10;         // punch kinds: swings
    float elasticity = 1.0f;  // punch kinds: 0 to 1

    static void Describe(TypeBuilder<TweenAnimation>& t);

    // Plays towards the end value (from the start: after `delay`). Nothing when already at the end.
    void PlayForward();
    // Plays back towards the start value from where it is, without delay.
    void PlayBackwards();
    // Goes back to the start value and pauses.
    void Rewind();
    // Pauses where it is / resumes in the current direction (from the start: after `delay`).
    void Pause();
    void Play();
    // Rewinds and plays forward, delay included.
    void Restart();
    // Jumps to the end value.
    void Complete();
    // Setters for data-bound events; same as writing the fields.
    void SetDuration(float seconds) { duration = seconds; }
    void SetDelay(float seconds) { delay = seconds; }

    // The underlying tween (empty before the first play).
    Tween GetTween() const { return _tween; }
    bool IsPlaying() const { return _tween.IsPlaying(); }

    // Colour hookup for Fade and Color: an explicit access, or the run's resolver (installed by
    // the UI module) used when none was set.
    void SetColorAccess(ColorAccess access) { _colorAccess = std::move(access); }
    static void SetColorResolver(engine::Engine& engine, ColorResolver resolver);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Tween EnsureTween();
    bool ResolveColorAccess();

    Tween _tween;
    ColorAccess _colorAccess;
    bool _controlledBeforeStart = false;
};

}  // namespace engine
