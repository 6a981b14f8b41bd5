/*
 * Computes a tween's progress from its normalised time with stateless functions, one per curve,
 * and a switch that picks one by enum value. An Out curve is its In curve turned about the centre,
 * 1 - In(1 - t). An InOut curve plays the In shape at double speed and half height up to t = 0.5
 * and the Out shape after it, with constants of its own for back and elastic. Most curves do not
 * clamp t, so callers keep it in [0, 1].
 */
#pragma once
// Ease: the easing curves of tweens, as plain functions of normalised time.
//
// Sections: the Ease enum · one function per curve (engine::easing) · EaseValue (dispatch) ·
// names for data files.
//
// Every curve maps t in [0, 1] to a progress value with f(0) = 0 and f(1) = 1 exactly; back
// and elastic curves overshoot in between. The curves are Robert Penner's (back overshoot
// 1.70158, elastic period 0.3 and amplitude 1, in-out elastic period 0.45). The default ease of
// a tween is OutQuad.
#include <cmath>
#include <cstdint>
#include <string_view>

namespace engine {

// The values index the name table in Ease.cpp, so the order here and there must change together.
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Taken from the last enumerator, 30 + 1 = 31; a curve added after InOutBounce must take its place
// here.
inline constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;

namespace easing {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float BACK_OVERSHOOT = 1.70158f;

inline float Linear(float t) {
    return t;
}

inline float InSine(float t) {
    return 1.0f - std::cos(t * PI * 0.5f);
}
inline float OutSine(float t) {
    return std::sin(t * PI * 0.5f);
}
inline float InOutSine(float t) {
    return -0.5f * (std::cos(PI * t) - 1.0f);
}

inline float InQuad(float t) {
    return t * t;
}
inline float OutQuad(float t) {
    // The same as 1 - (1 - t)^2: t = 0.5 gives 0.75.
    return t * (2.0f - t);
}
inline float InOutQuad(float t) {
    // The halves meet at t = 0.5, where both formulas give 0.5; t = 0.25 gives 0.125 and t = 0.75
    // gives 0.875.
    return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
}

inline float InCubic(float t) {
    return t * t * t;
}
inline float OutCubic(float t) {
    // u runs from -1 to 0 and an odd power keeps its sign, so the cube is added to 1: t = 0.5
    // gives -0.125 + 1 = 0.875.
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}
inline float InOutCubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    const float u = 2.0f * t - 2.0f;
    return 0.5f * u * u * u + 1.0f;
}

inline float InQuart(float t) {
    return t * t * t * t;
}
inline float OutQuart(float t) {
    // An even power loses the sign of u, so here it is subtracted from 1: t = 0.5 gives 1 - 0.0625
    // = 0.9375.
    const float u = t - 1.0f;
    return 1.0f - u * u * u * u;
}
inline float InOutQuart(float t) {
    if (t < 0.5f) return 8.0f * t * t * t * t;
    // u runs only from -0.5 to 0 here, unlike in InOutCubic; the factor 8 makes up for it, as 8 *
    // 0.5^4 = 0.5 at the middle.
    const float u = t - 1.0f;
    return 1.0f - 8.0f * u * u * u * u;
}

inline float InQuint(float t) {
    return t * t * t * t * t;
}
inline float OutQuint(float t) {
    const float u = t - 1.0f;
    return 1.0f + u * u * u * u * u;
}
inline float InOutQuint(float t) {
    if (t < 0.5f) return 16.0f * t * t * t * t * t;
    const float u = 2.0f * t - 2.0f;
    return 0.5f * u * u * u * u * u + 1.0f;
}

inline float InExpo(float t) {
    // The power alone would give 2^-10, about 0.001, at t = 0; the guard makes the start exactly
    // 0.
    return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
}
inline float OutExpo(float t) {
    // The guard closes the same gap of 2^-10 at the end.
    return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
}
inline float InOutExpo(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
    return 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
}

inline float InCirc(float t) {
    // fmax keeps the root from returning NaN when t goes slightly past 1.
    return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
}
inline float OutCirc(float t) {
    const float u = t - 1.0f;
    return std::sqrt(std::fmax(0.0f, 1.0f - u * u));
}
inline float InOutCirc(float t) {
    if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t)));
    const float u = 2.0f * t - 2.0f;
    return 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - u * u)) + 1.0f);
}

inline float InBack(float t) {
    // Negative early on, which pulls back before moving: t = 0.5 gives about -0.088.
    return t * t * ((BACK_OVERSHOOT + 1.0f) * t - BACK_OVERSHOOT);
}
inline float OutBack(float t) {
    const float u = t - 1.0f;
    return u * u * ((BACK_OVERSHOOT + 1.0f) * u + BACK_OVERSHOOT) + 1.0f;
}
inline float InOutBack(float t) {
    // Each half is scaled by 0.5, which would halve the overshoot; the larger constant, about
    // 2.595, brings it back to about 0.1.
    const float s = BACK_OVERSHOOT * 1.525f;
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * (u * u * ((s + 1.0f) * u - s));
    }
    const float u = 2.0f * t - 2.0f;
    return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
}

inline float InElastic(float t) {
    // Without the guards the sine would leave a small remainder at t = 0, about -0.0005.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float p = 0.3f;
    // A quarter period of shift puts the sine at -1 when u = 0, so the curve lands on 1.
    const float s = p / 4.0f;
    const float u = t - 1.0f;
    return -std::exp2(10.0f * u) * std::sin((u - s) * (2.0f * PI) / p);
}
inline float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float p = 0.3f;
    const float s = p / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - s) * (2.0f * PI) / p) + 1.0f;
}
inline float InOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float p = 0.45f;
    const float s = p / 4.0f;
    // u runs from -1 to 1; at u = 0 the second formula gives 0.5 * -1 + 1 = 0.5, where the halves
    // join.
    const float u = 2.0f * t - 1.0f;
    if (u < 0.0f) return -0.5f * std::exp2(10.0f * u) * std::sin((u - s) * (2.0f * PI) / p);
    return 0.5f * std::exp2(-10.0f * u) * std::sin((u - s) * (2.0f * PI) / p) + 1.0f;
}

inline float OutBounce(float t) {
    // n is d squared, so the first parabola reaches exactly 1 at t = 1 / d.
    const float n = 7.5625f;
    const float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Moves t to the centre of this arc, whose low point is 0.75; its edges lie 0.5 / d away
        // and add 0.25, so neighbouring arcs meet at 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    // The last arc is 0.125 / d wide on each side, which adds 0.015625 to 0.984375 and ends at 1
    // for t = 1.
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
inline float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}
inline float InOutBounce(float t) {
    return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
}

}  // namespace easing

// Progress of `ease` at normalised time t in [0, 1]. Always inlined, so that a loop over many
// tweens pays one well-predicted branch, not a call, for the curve.
[[gnu::always_inline]] inline float EaseValue(Ease ease, float t) {
    using namespace easing;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return OutSine(t);
        case Ease::InOutSine:
            return InOutSine(t);
        case Ease::InQuad:
            return InQuad(t);
        case Ease::OutQuad:
            return OutQuad(t);
        case Ease::InOutQuad:
            return InOutQuad(t);
        case Ease::InCubic:
            return InCubic(t);
        case Ease::OutCubic:
            return OutCubic(t);
        case Ease::InOutCubic:
            return InOutCubic(t);
        case Ease::InQuart:
            return InQuart(t);
        case Ease::OutQuart:
            return OutQuart(t);
        case Ease::InOutQuart:
            return InOutQuart(t);
        case Ease::InQuint:
            return InQuint(t);
        case Ease::OutQuint:
            return OutQuint(t);
        case Ease::InOutQuint:
            return InOutQuint(t);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return OutCirc(t);
        case Ease::InOutCirc:
            return InOutCirc(t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return OutBack(t);
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOutBounce(t);
    }
    // Reached only by a value that is no enumerator; it is treated as Linear.
    return t;
}

// Name of an ease as written in data files ("OutQuad").
const char* EaseName(Ease ease);
// Parses a name written by EaseName (case-insensitive); false when unknown (out unchanged).
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace engine
