/*
 * Makes tweens by taking a slot from the current engine's TweenPool and filling in what each kind
 * needs. Transform tweens go through MakeTransform, which sets kind, channel and end value, and
 * then through a With function when they have extra parameters. Value tweens and delayed calls
 * create their slot directly and have no target until the caller sets one. Data is split between
 * the slot's Hot and Cold records, and start values are not read here.
 */
#include "engine/tween/Tweens.h"

#include <cstring>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/detail/TweenPool.h"

namespace engine {
namespace {

using detail::TweenPool;
using Kind = TweenPool::Kind;
using Channel = TweenPool::Channel;

// Kind selects how the value is worked out and channel which transform property it drives, so a
// new transform tween is mostly a new pair of the two. `what` serves only the error message. A
// null transform gives an empty handle, which the callers below must accept.
Tween MakeTransform(const char* what, Transform* transform, Kind kind, Channel channel, const glm::vec3& to,
                    float duration) {
    if (!transform) {
        Log::Error(fmt::format("Tweens::{} was given no transform: pass the transform to animate", what));
        return Tween();
    }
    TweenPool& pool = TweenPool::Current();
    Tween t = pool.Create(kind, duration, transform, channel);
    pool.ColdOf(t)->to = glm::vec4(to, 0.0f);
    return t;
}

// Null for an empty handle, which lets the With functions and the rotations add their settings
// without checking whether MakeTransform failed.
TweenPool::Cold* ColdOf(const Tween& t) {
    TweenPool* pool = TweenPool::Of(t);
    return pool ? pool->ColdOf(t) : nullptr;
}

Tween WithPunch(Tween t, int vibrato, float elasticity) {
    if (TweenPool::Cold* c = ColdOf(t)) {
        // Punches and jumps share this field: it holds the swings of a punch or the number of
        // jumps.
        c->count = vibrato;
        c->elasticity = elasticity;
    }
    return t;
}

Tween WithJump(Tween t, float power, int count) {
    if (TweenPool::Cold* c = ColdOf(t)) {
        c->power = power;
        c->count = count;
    }
    return t;
}

Tween WithPath(Tween t, std::span<const glm::vec3> points) {
    if (TweenPool::Cold* c = ColdOf(t)) {
        // The first point is the start, read when the tween starts.
        c->path.assign(1, glm::vec3(0.0f));
        // Three points give four entries, with the placeholder at index 0. The assign above drops
        // whatever path the slot held before, so a reused slot does not keep old points.
        c->path.insert(c->path.end(), points.begin(), points.end());
    }
    return t;
}

}  // namespace

Tween Tweens::Move(Transform* transform, const glm::vec3& to, float duration) {
    return MakeTransform("Move", transform, Kind::Vector3, Channel::Position, to, duration);
}

Tween Tweens::LocalMove(Transform* transform, const glm::vec3& to, float duration) {
    return MakeTransform("LocalMove", transform, Kind::Vector3, Channel::LocalPosition, to, duration);
}

Tween Tweens::BlendableMoveBy(Transform* transform, const glm::vec3& by, float duration) {
    // For a blend, the `to` field carries the offset to add, not a position to reach.
    return MakeTransform("BlendableMoveBy", transform, Kind::Blend, Channel::Position, by, duration);
}

Tween Tweens::BlendableLocalMoveBy(Transform* transform, const glm::vec3& by, float duration) {
    return MakeTransform("BlendableLocalMoveBy", transform, Kind::Blend, Channel::LocalPosition, by,
                         duration);
}

Tween Tweens::Jump(Transform* transform, const glm::vec3& to, float power, int count, float duration) {
    // With a null transform the error is logged once and the empty handle passes through WithJump
    // unchanged.
    return WithJump(MakeTransform("Jump", transform, Kind::Jump, Channel::Position, to, duration), power,
                    count);
}

Tween Tweens::LocalJump(Transform* transform, const glm::vec3& to, float power, int count, float duration) {
    return WithJump(MakeTransform("LocalJump", transform, Kind::Jump, Channel::LocalPosition, to, duration),
                    power, count);
}

Tween Tweens::PunchLocalPosition(Transform* transform, const glm::vec3& punch, float duration, int vibrato,
                                 float elasticity) {
    Tween t =
        MakeTransform("PunchLocalPosition", transform, Kind::Punch, Channel::LocalPosition, punch, duration);
    return WithPunch(t, vibrato, elasticity);
}

Tween Tweens::PunchScale(Transform* transform, const glm::vec3& punch, float duration, int vibrato,
                         float elasticity) {
    Tween t = MakeTransform("PunchScale", transform, Kind::Punch, Channel::LocalScale, punch, duration);
    return WithPunch(t, vibrato, elasticity);
}

Tween Tweens::PunchRotation(Transform* transform, const glm::vec3& punchDegrees, float duration, int vibrato,
                            float elasticity) {
    // Has its own kind because the punch is given in Euler degrees and drives a rotation, whereas
    // the position and scale punches share Kind::Punch.
    Tween t = MakeTransform("PunchRotation", transform, Kind::PunchRotation, Channel::LocalRotation,
                            punchDegrees, duration);
    return WithPunch(t, vibrato, elasticity);
}

Tween Tweens::Rotate(Transform* transform, const glm::vec3& degrees, float duration, RotateMode mode) {
    Tween t = MakeTransform("Rotate", transform, Kind::Rotate, Channel::Rotation, degrees, duration);
    // Stored after creation because MakeTransform takes no mode; the tween has not started yet, so
    // the mode is in place when it does.
    if (TweenPool::Cold* c = ColdOf(t)) c->rotateMode = mode;
    return t;
}

Tween Tweens::LocalRotate(Transform* transform, const glm::vec3& degrees, float duration, RotateMode mode) {
    Tween t =
        MakeTransform("LocalRotate", transform, Kind::Rotate, Channel::LocalRotation, degrees, duration);
    if (TweenPool::Cold* c = ColdOf(t)) c->rotateMode = mode;
    return t;
}

Tween Tweens::Scale(Transform* transform, const glm::vec3& to, float duration) {
    return MakeTransform("Scale", transform, Kind::Vector3, Channel::LocalScale, to, duration);
}

Tween Tweens::Scale(Transform* transform, float to, float duration) {
    // Spreads the number over the three axes: 2 becomes (2, 2, 2).
    return MakeTransform("Scale", transform, Kind::Vector3, Channel::LocalScale, glm::vec3(to), duration);
}

Tween Tweens::Path(Transform* transform, std::span<const glm::vec3> points, float duration) {
    // The destination comes from the points, so `to` is passed as zero.
    return WithPath(
        MakeTransform("Path", transform, Kind::Path, Channel::Position, glm::vec3(0.0f), duration), points);
}

Tween Tweens::LocalPath(Transform* transform, std::span<const glm::vec3> points, float duration) {
    return WithPath(
        MakeTransform("LocalPath", transform, Kind::Path, Channel::LocalPosition, glm::vec3(0.0f), duration),
        points);
}

Tween Tweens::Float(float& value, float to, float duration) {
    TweenPool& pool = TweenPool::Current();
    Tween t = pool.Create(Kind::FloatRef, duration, nullptr, Channel::None);
    // Dereferenced without a check because the slot was made on the line above.
    TweenPool::Hot& h = *pool.HotOf(t);
    float* bound = &value;
    // Stores the address of the variable, not its value, in the sink's bits, so no getter or
    // setter is needed. memcpy copies the pointer's bytes without an aliasing cast.
    std::memcpy(&h.sink.bits, &bound, sizeof bound);
    h.to = to;
    return t;
}

Tween Tweens::MakeFloatSink(ValueGetter&& getter, const FloatSink& sink, float to, float duration) {
    TweenPool& pool = TweenPool::Current();
    Tween t = pool.Create(Kind::FloatSink, duration, nullptr, Channel::None);
    TweenPool::Hot& h = *pool.HotOf(t);
    // The sink and end value go in the Hot record used on each advance; the getter, needed only at
    // the start, goes in Cold.
    h.sink = sink;
    h.to = to;
    pool.ColdOf(t)->getter = std::move(getter);
    return t;
}

Tween Tweens::MakeValues(int components, ValueGetter&& getter, ValueSetter&& setter, const float* to,
                         float duration) {
    TweenPool& pool = TweenPool::Current();
    Tween t = pool.Create(Kind::Values, duration, nullptr, Channel::None);
    TweenPool::Cold& c = *pool.ColdOf(t);
    c.components = static_cast<uint8_t>(components);
    // Copies the end values because `to` points at a local of the calling template. `components`
    // must be 1 to 4, the room in `to`: the templates pass 1 for a float, 2 or 3 for vectors and 4
    // for a colour.
    for (int i = 0; i < components; ++i) c.to[i] = to[i];
    c.getter = std::move(getter);
    c.setter = std::move(setter);
    return t;
}

Tween Tweens::MakeCall(float seconds, TweenCallback&& callback, bool ignoreTimeScale) {
    TweenPool& pool = TweenPool::Current();
    // The wait is the tween's duration, not its delay, so a delay set on the handle comes on top:
    // 2 s with SetDelay(1) calls after 3 s.
    Tween t = pool.Create(Kind::Call, seconds, nullptr, Channel::None);
    // Fills the same slot as OnComplete, so calling OnComplete on the returned handle replaces the
    // callback, and Kill(true) runs it early.
    pool.ColdOf(t)->callbacks[TweenPool::ON_COMPLETE] = std::move(callback);
    t.SetUpdate(ignoreTimeScale);
    return t;
}

int Tweens::Kill(const Object* target, bool complete) {
    // Goes straight to the pool, as TweenSystem::Kill does, so both act on the same tweens when
    // that system is the current one.
    return TweenPool::Current().Kill(target, complete);
}

int Tweens::KillAll(bool complete) {
    return TweenPool::Current().KillAll(complete);
}

bool Tweens::IsTweening(const Object* target) {
    return TweenPool::Current().IsTweening(target);
}

}  // namespace engine
