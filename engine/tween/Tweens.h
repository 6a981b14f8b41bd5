#pragma once
// Tweens: the factory of tweens for game code, on the current engine's TweenSystem.
//
// Sections: transform tweens · value tweens (float, vectors, colour) · delayed calls · kills.
//
// Every function returns a playing Tween handle (see Tween.h for timing, callbacks and options;
// default ease OutQuad, no delay, scaled time, auto-kill). Durations are in seconds; a duration
// of 0 applies the end value at the next tween phase. Start values are read when the tween
// starts (after its delay), so a delayed move starts from wherever the object is by then.
// Transform tweens have their transform as their target: Kill(transform) stops them, and they
// stop without callbacks when the transform's object is destroyed. A null transform logs an
// error and returns an empty handle.
#include <cstring>
#include <glm/glm.hpp>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "engine/core/Color.h"
#include "engine/tween/FloatSink.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

class Tweens {
public:
    // ---- Transform tweens
    // World position to `to`.
    static Tween Move(Transform* transform, const glm::vec3& to, float duration);
    // Local position (in the parent's space) to `to`.
    static Tween LocalMove(Transform* transform, const glm::vec3& to, float duration);
    // Adds `by` to the world / local position over the duration, frame by frame, so that several
    // such tweens (and other movement) add up instead of overriding each other.
    static Tween BlendableMoveBy(Transform* transform, const glm::vec3& by, float duration);
    static Tween BlendableLocalMoveBy(Transform* transform, const glm::vec3& by, float duration);
    // Moves to `to` along the straight line while making `count` jumps of height `power` along
    // the y axis (world y / the parent's y); the ease applies to the whole move.
    static Tween Jump(Transform* transform, const glm::vec3& to, float power, int count, float duration);
    static Tween LocalJump(Transform* transform, const glm::vec3& to, float power, int count, float duration);
    // Punches the local position by `punch` and vibrates back to the start: `vibrato` is the
    // number of swings over the duration, `elasticity` (0 to 1) how far swings go past the start.
    static Tween PunchLocalPosition(Transform* transform, const glm::vec3& punch, float duration,
                                    int vibrato = 10, float elasticity = 1.0f);
    // The same for the local scale and for the local rotation (punch in Euler degrees).
    static Tween PunchScale(Transform* transform, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    static Tween PunchRotation(Transform* transform, const glm::vec3& punchDegrees, float duration,
                               int vibrato = 10, float elasticity = 1.0f);
    // World / local rotation to the Euler angles `degrees` (engine convention, see Transform).
    static Tween Rotate(Transform* transform, const glm::vec3& degrees, float duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform* transform, const glm::vec3& degrees, float duration,
                             RotateMode mode = RotateMode::Shortest);
    // Local scale to `to` (a float: uniform).
    static Tween Scale(Transform* transform, const glm::vec3& to, float duration);
    static Tween Scale(Transform* transform, float to, float duration);
    // Moves the world / local position from where it is at the start through `points` in order,
    // in straight segments in full 3D, at one constant speed over the whole path (time is shared
    // out by segment length; the ease applies to the distance). Relative: points are offsets
    // from the start.
    static Tween Path(Transform* transform, std::span<const glm::vec3> points, float duration);
    static Tween LocalPath(Transform* transform, std::span<const glm::vec3> points, float duration);

    // ---- Value tweens
    // Tweens the float `value` itself; it must outlive the tween (give it a target whose
    // destruction stops the tween when it lives in an object).
    static Tween Float(float& value, float to, float duration);
    // Tweens a value through a getter (read once, at the start) and a setter (each advance).
    // getter: () -> float / glm::vec2 / glm::vec3 / engine::Color; setter: (value) -> void.
    template <class Getter, class Setter>
    static Tween Float(Getter&& getter, Setter&& setter, float to, float duration);
    template <class Getter, class Setter>
    static Tween Vector(Getter&& getter, Setter&& setter, const glm::vec2& to, float duration);
    template <class Getter, class Setter>
    static Tween Vector(Getter&& getter, Setter&& setter, const glm::vec3& to, float duration);
    template <class Getter, class Setter>
    static Tween Color(Getter&& getter, Setter&& setter, const engine::Color& to, float duration);

    // ---- Delayed calls
    // Calls `callback` once after `seconds` (game time, or real time with ignoreTimeScale); the
    // handle's OnComplete is the callback. Kill() cancels it.
    template <class F>
    static Tween DelayedCall(float seconds, F&& callback, bool ignoreTimeScale = false);

    // ---- Kills and queries (see TweenSystem.h)
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);

private:
    using ValueGetter = InlineFunction<void(float* out)>;
    using ValueSetter = InlineFunction<void(const float* values)>;

    // Setters small and simple enough to live in the per-frame record.
    template <class S>
    static constexpr bool INLINE_SETTER =
        std::is_trivially_copyable_v<S>&& std::is_trivially_destructible_v<S> && sizeof(S) <= 8 &&
        alignof(S) <= 8 && std::is_invocable_v<const S&, float>;

    static Tween MakeFloatSink(ValueGetter&& getter, const FloatSink& sink, float to, float duration);
    static Tween MakeValues(int components, ValueGetter&& getter, ValueSetter&& setter, const float* to,
                            float duration);
    static Tween MakeCall(float seconds, TweenCallback&& callback, bool ignoreTimeScale);
};

// ---------------------------------------------------------------------------------------------
// Templates.

template <class Getter, class Setter>
Tween Tweens::Float(Getter&& getter, Setter&& setter, float to, float duration) {
    using S = std::decay_t<Setter>;
    ValueGetter get = [g = std::forward<Getter>(getter)](float* out) mutable {
        out[0] = static_cast<float>(g());
    };
    if constexpr (INLINE_SETTER<S>) {
        FloatSink sink;
        const S stored(std::forward<Setter>(setter));
        std::memcpy(&sink.bits, &stored, sizeof(S));
        sink.invoke = [](uint64_t bits, float value) {
            // S is trivially copyable: its bytes make a valid copy.
            alignas(S) unsigned char copy[sizeof(S)];
            std::memcpy(copy, &bits, sizeof(S));
            (*std::launder(reinterpret_cast<const S*>(copy)))(value);
        };
        return MakeFloatSink(std::move(get), sink, to, duration);
    } else {
        ValueSetter set = [s = std::forward<Setter>(setter)](const float* v) mutable { s(v[0]); };
        return MakeValues(1, std::move(get), std::move(set), &to, duration);
    }
}

template <class Getter, class Setter>
Tween Tweens::Vector(Getter&& getter, Setter&& setter, const glm::vec2& to, float duration) {
    ValueGetter get = [g = std::forward<Getter>(getter)](float* out) mutable {
        const glm::vec2 v = g();
        out[0] = v.x;
        out[1] = v.y;
    };
    ValueSetter set = [s = std::forward<Setter>(setter)](const float* v) mutable {
        s(glm::vec2(v[0], v[1]));
    };
    const float end[2] = {to.x, to.y};
    return MakeValues(2, std::move(get), std::move(set), end, duration);
}

template <class Getter, class Setter>
Tween Tweens::Vector(Getter&& getter, Setter&& setter, const glm::vec3& to, float duration) {
    ValueGetter get = [g = std::forward<Getter>(getter)](float* out) mutable {
        const glm::vec3 v = g();
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    };
    ValueSetter set = [s = std::forward<Setter>(setter)](const float* v) mutable {
        s(glm::vec3(v[0], v[1], v[2]));
    };
    const float end[3] = {to.x, to.y, to.z};
    return MakeValues(3, std::move(get), std::move(set), end, duration);
}

template <class Getter, class Setter>
Tween Tweens::Color(Getter&& getter, Setter&& setter, const engine::Color& to, float duration) {
    ValueGetter get = [g = std::forward<Getter>(getter)](float* out) mutable {
        const engine::Color c = g();
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
    };
    ValueSetter set = [s = std::forward<Setter>(setter)](const float* v) mutable {
        s(engine::Color(v[0], v[1], v[2], v[3]));
    };
    const float end[4] = {to.r, to.g, to.b, to.a};
    return MakeValues(4, std::move(get), std::move(set), end, duration);
}

template <class F>
Tween Tweens::DelayedCall(float seconds, F&& callback, bool ignoreTimeScale) {
    return MakeCall(seconds, TweenCallback(std::forward<F>(callback)), ignoreTimeScale);
}

}  // namespace engine
