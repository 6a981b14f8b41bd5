/*
 * Evaluates one animation channel at a time: clamps to the end keys, otherwise finds the two keys
 * around it and holds, blends or splines their values, renormalising blended rotations (x, y, z,
 * w).
 */
#include "engine/assets/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

glm::vec4 Normalised(const glm::vec4& q) {
    const float len = glm::length(q);
    return len > 1e-12f ? q / len : glm::vec4(0, 0, 0, 1);
}

}  // namespace

glm::vec4 AnimationClip::Sample(const AnimationChannel& c, float time) {
    const size_t keys = c.times.size();
    const bool cubic = c.interpolation == KeyInterpolation::CubicSpline;
    const bool rotation = c.property == AnimatedProperty::Rotation;
    // Cubic channels hold three entries per key (in-tangent, value, out-tangent), so key 2's value
    // is at index 7.
    auto value = [&](size_t k) { return c.values[cubic ? k * 3 + 1 : k]; };
    if (keys == 0 || c.values.size() < (cubic ? keys * 3 : keys)) return rotation ? glm::vec4(0, 0, 0, 1) : glm::vec4(0);
    if (time <= c.times.front()) return value(0);
    // With sorted times, the two early returns leave `time` strictly between the end keys, so `k`
    // and `next` below are both valid indices.
    if (time >= c.times.back()) return value(keys - 1);
    // The key at or before `time`, and the next.
    const size_t next = static_cast<size_t>(std::upper_bound(c.times.begin(), c.times.end(), time) - c.times.begin());
    const size_t k = next - 1;
    const float span = c.times[next] - c.times[k];
    // Keys at 1 s and 3 s sampled at 1.5 s give span 2 and t 0.25.
    const float t = span > 0.0f ? (time - c.times[k]) / span : 0.0f;
    switch (c.interpolation) {
        case KeyInterpolation::Step:
            return value(k);
        case KeyInterpolation::Linear: {
            const glm::vec4 a = value(k), b = value(next);
            if (!rotation) return glm::mix(a, b, t);
            const glm::quat qa(a.w, a.x, a.y, a.z), qb(b.w, b.x, b.y, b.z);
            // q and -q are the same rotation; the sign flip takes the shorter arc.
            const glm::quat q = glm::slerp(qa, glm::dot(qa, qb) < 0.0f ? -qb : qb, t);
            return Normalised({q.x, q.y, q.z, q.w});
        }
        case KeyInterpolation::CubicSpline: {
            // Tangents are per unit of time, so span scales them to t's 0 to 1 range.
            const glm::vec4 p0 = value(k), m0 = c.values[k * 3 + 2] * span;  // out-tangent of k
            const glm::vec4 p1 = value(next), m1 = c.values[next * 3] * span;  // in-tangent of next
            const float t2 = t * t, t3 = t2 * t;
            const glm::vec4 p = (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1 +
                                (t3 - t2) * m1;
            return rotation ? Normalised(p) : p;
        }
    }
    return value(k);
}

}  // namespace engine
