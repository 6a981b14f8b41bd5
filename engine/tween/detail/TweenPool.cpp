/*
 * Runs tweens held in reusable slots: Create fills a slot, Step moves the live ones forward once a
 * frame, and Release retires it. Small hot records sit in one vector that may move when it grows,
 * so code fetches them again by index after user code has run, while the larger cold records live
 * in separately allocated blocks. An index plus a generation names a tween, and a bumped
 * generation makes old handles fail. A killed slot stays listed until Step or Compact drops it,
 * and only then can it be reused. Tweens made during a pass wait in pending until the pass ends.
 */
#include "engine/tween/detail/TweenPool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace engine::detail {
namespace {

constexpr float END_EPSILON = 1e-5f;

// Every live pool by serial: handles name their pool by serial, so a handle that outlives its
// engine resolves to nothing instead of to freed memory.
struct Registry {
    std::vector<std::pair<uint32_t, TweenPool*>> pools;
    // Serials start at 1, which leaves 0 free to mean no pool; FromSerial turns 0 away before it
    // searches.
    uint32_t nextSerial = 1;
};
Registry& Pools() {
    // Built on first use, inside the first pool's constructor, so it is ready for a pool with
    // static lifetime and is destroyed after that pool.
    static Registry registry;
    return registry;
}

// Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
float Snap(float v) {
    return std::round(v);
}

// Height factor of the jump arcs at progress p: count parabolas of height 1.
float JumpArc(float p, int count) {
    p = std::clamp(p, 0.0f, 1.0f);
    if (count < 1 || p >= 1.0f) return 0.0f;
    const float u = p * static_cast<float>(count);
    // The fraction within the current hop. With count 2, p = 0.25 gives u = 0.5 and height 1, and
    // p = 0.5 gives u = 1, f = 0 and height 0, the landing between the two hops.
    const float f = u - std::floor(u);
    return 4.0f * f * (1.0f - f);
}

// Punch wave at progress p: reaches 1 at its first swing, then `vibrations` decaying swings back
// to 0 at p = 1. Swings against the punch are scaled by elasticity (0: never past the start).
float PunchWave(float p, int vibrations, float elasticity) {
    p = std::clamp(p, 0.0f, 1.0f);
    float w;
    if (vibrations < 1) {
        w = std::sin(easing::PI * p);
    } else {
        const float n = static_cast<float>(vibrations);
        // The sine first reaches 1 a quarter of a swing in. With 2 vibrations that is p = 0.125,
        // where decay is still 1; at p = 0.375 the sine is -1 and decay is 0.625 / 0.875, about
        // 0.71. Since n is at least 1, firstPeak is at most 0.25 and the division below cannot hit
        // zero.
        const float firstPeak = 1.0f / (4.0f * n);
        const float decay = std::min(1.0f, (1.0f - p) / (1.0f - firstPeak));
        w = std::sin(2.0f * easing::PI * n * p) * decay;
    }
    if (w < 0.0f) w *= std::clamp(elasticity, 0.0f, 1.0f);
    return w;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life of the pool.

TweenPool::TweenPool() {
    Registry& r = Pools();
    serial = r.nextSerial++;
    r.pools.emplace_back(serial, this);
}

TweenPool::~TweenPool() {
    auto& list = Pools().pools;
    list.erase(std::remove_if(list.begin(), list.end(), [this](auto& e) { return e.second == this; }),
               list.end());
}

TweenPool* TweenPool::FromSerial(uint32_t id) {
    if (id == 0) return nullptr;
    for (auto& [s, pool] : Pools().pools)
        if (s == id) return pool;
    return nullptr;
}

TweenPool& TweenPool::Current() {
    return *TweenSystem::Current()._pool;
}

// ---------------------------------------------------------------------------------------------
// Pool.

void TweenPool::Reserve(size_t count) {
    if (inPass) return;  // the pass holds pointers into these
    // Growing these would move their storage, so a request made during a pass is dropped; Allocate
    // still grows them one at a time as needed.
    hot.reserve(count);
    active.reserve(count);
    pending.reserve(count);
    freeSlots.reserve(count);
    while (blocks.size() * BLOCK_SIZE < count) blocks.push_back(std::make_unique<ColdBlock>());
}

// Prefers a free slot, then slots won back from dead list entries, then a new one. Compacting is
// ruled out during a pass because Step is rewriting the active list at that moment.
uint32_t TweenPool::Allocate() {
    if (freeSlots.empty() && deadListed > 0 && !inPass) Compact();
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(hot.size());
        hot.emplace_back();
        if ((index >> BLOCK_SHIFT) >= blocks.size()) blocks.push_back(std::make_unique<ColdBlock>());
    }
    (inPass ? pending : active).push_back(index);
    ++activeCount;
    return index;
}

// Retires the slot but leaves its index in active or pending, which deadListed counts. The index
// must not go to freeSlots here: a new tween could take the slot while the old entry is still
// listed, and the slot would then be listed twice.
void TweenPool::Release(uint32_t index) {
    Hot& h = hot[index];
    // Makes a second call harmless, so the generation and both counters change once per life.
    if (!(h.flags & ALIVE)) return;
    h.flags = 0;
    h.sink = FloatSink{};
    Cold& c = ColdAt(index);
    // Cuts off the handles made for this life. A counter that wraps round skips 0.
    if (++c.generation == 0) c.generation = 1;
    c.transform.Reset();
    for (TweenCallback& cb : c.callbacks) cb.Reset();
    c.getter.Reset();
    c.setter.Reset();
    // clear() keeps the capacity, so a later path tween in this slot can reuse the memory.
    c.path.clear();
    c.pathDistance.clear();
    --activeCount;
    ++deadListed;
}

// Closes the gaps in place and keeps the order: [3, 7, 5] with 7 dead becomes [3, 5], and 7 moves
// to freeSlots. Must not run during a pass, since Step holds a pointer into this list and its own
// read and write positions.
void TweenPool::Compact() {
    size_t w = 0;
    for (uint32_t index : active) {
        if (hot[index].flags & ALIVE)
            active[w++] = index;
        else
            freeSlots.push_back(index);
    }
    deadListed -= static_cast<int>(active.size() - w);
    active.resize(w);
}

Tween TweenPool::Create(Kind kind, float duration, Transform* transform, Channel channel) {
    const uint32_t index = Allocate();
    Hot& h = hot[index];
    // A reused slot still holds values of its last tween, so the hot record is replaced and the
    // cold fields below are set one by one. Callbacks, getter, setter and path were already
    // emptied by Release, and the generation is left as it is.
    h = Hot{};
    h.kind = kind;
    h.duration = std::max(0.0f, duration);
    h.flags = ALIVE | PLAYING | AUTO_KILL;
    if (kind == Kind::FloatRef || kind == Kind::FloatSink) h.flags |= FLOAT;
    if (kind == Kind::FloatRef) h.flags |= BOUND;
    Cold& c = ColdAt(index);
    c.targetIndex = c.targetGeneration = 0;
    c.delayLeft = 0.0f;
    c.transform = transform;
    c.channel = channel;
    c.rotateMode = RotateMode::Shortest;
    c.loopType = LoopType::Restart;
    c.components = 0;
    c.loops = 1;
    c.completedLoops = 0;
    c.delay = 0.0f;
    c.from = c.to = glm::vec4(0.0f);
    c.applied = glm::vec3(0.0f);
    c.power = 0.0f;
    c.count = 0;
    c.elasticity = 0.0f;
    // Comes after c.transform is set, because SetTarget reads that field to decide on HAS_TARGET.
    if (transform) SetTarget(index, transform);
    return Tween(serial, index, c.generation);
}

// The index is checked first so that ColdAt is not asked for a slot that does not exist. The
// pointer returned is good only until hot grows, so don't hold it across a callback, getter or
// setter.
TweenPool::Hot* TweenPool::Resolve(uint32_t index, uint32_t generation) {
    if (index >= hot.size() || ColdAt(index).generation != generation) return nullptr;
    Hot& h = hot[index];
    return (h.flags & ALIVE) ? &h : nullptr;
}

const TweenPool::Hot* TweenPool::Resolve(uint32_t index, uint32_t generation) const {
    return const_cast<TweenPool*>(this)->Resolve(index, generation);
}

bool TweenPool::Alive(uint32_t index, uint32_t generation) const {
    return Resolve(index, generation) != nullptr;
}

// A tween tied to nothing counts as alive. Otherwise both links must hold: the target object, if
// one is set, and the transform, if one was given. A transform handle with index 0 was never set,
// while a nonzero index that yields null means the transform is gone.
bool TweenPool::TargetAlive(uint32_t index) const {
    if (!(hot[index].flags & HAS_TARGET)) return true;
    const Cold& c = ColdAt(index);
    if (c.targetIndex != 0 && !Object::Resolve(c.targetIndex, c.targetGeneration)) return false;
    return c.transform.Index() == 0 || c.transform.Get() != nullptr;
}

void TweenPool::SetTarget(uint32_t index, const Object* target) {
    Hot& h = hot[index];
    Cold& c = ColdAt(index);
    c.targetIndex = target ? target->HandleIndex() : 0;
    c.targetGeneration = target ? target->HandleGeneration() : 0;
    // A null target does not clear the flag while a transform is still linked. The flag lets
    // TargetAlive answer for unlinked tweens without touching the cold record.
    if (c.targetIndex != 0 || c.transform.Index() != 0)
        h.flags |= HAS_TARGET;
    else
        h.flags &= ~HAS_TARGET;
}

// ---------------------------------------------------------------------------------------------
// Frame phase.

template <Ease E, bool Unscaled>
void TweenPool::FastRun(TweenPool& pool, Pass& pass) {
    // Handles consecutive float tweens that share one ease and one clock, and stops at the first
    // that does not fit, leaving it at pass.k for Step. The loop does no snapping, yoyo legs,
    // delays, target checks or OnUpdate, so a tween that needs one of these must fail the mask
    // test.
    static_assert(sizeof(Hot) == 40, "keep the per-frame record of a tween small");
    constexpr uint16_t want = FAST_WANT | (Unscaled ? UNSCALED : 0);
    // Locals, not pass fields: user setters cannot reach `pass`, so these stay in registers.
    uint32_t* const list = pass.list;
    Hot* hot = pass.hot;
    size_t k = pass.k;
    size_t w = pass.w;
    const size_t n = pass.n;
    const float dt = pass.dt[Unscaled ? 1 : 0];
    for (; k < n; ++k) {
        const uint32_t index = list[k];
        Hot& h = hot[index];
        const uint16_t flags = h.flags;
        // One masked compare checks the state bits and the clock together. Nothing has been
        // written to the tween yet, so leaving here or at the end test below lets Advance start
        // from unchanged state.
        if ((flags & (FAST_MASK | UNSCALED)) != want || h.ease != E) break;
        float position = h.position + dt;
        if (position >= h.duration - END_EPSILON) {
            if (!(flags & REPEAT) || h.duration <= 0.0f) break;  // the end: Advance handles it
            // Forever-restarting loops wrap here; the loop count only matters to other kinds.
            position = std::fmod(std::max(0.0f, position - h.duration), h.duration);
        }
        h.position = position;
        const float value = h.from + (h.to - h.from) * EaseValue(E, position / h.duration);
        if (flags & BOUND) {
            float* bound;
            // sink.bits holds the address of the bound float as raw bits; memcpy reads it back
            // without breaking the aliasing rules.
            std::memcpy(&bound, &h.sink.bits, sizeof bound);
            *bound = value;
        } else {
            h.sink.invoke(h.sink.bits, value);
            hot = pool.hot.data();  // the setter may have created tweens
        }
        // Kept even if the setter has just killed this tween. The dead entry stays counted in
        // deadListed and is dropped by the next pass or by Compact.
        if (w != k) list[w] = index;
        ++w;
    }
    pass.hot = hot;
    pass.k = k;
    pass.w = w;
}

void TweenPool::Step(float deltaTime, float unscaledDeltaTime) {
    using Run = void (*)(TweenPool&, Pass&);
    // Runs by [unscaled][ease].
    static constexpr auto RUNS = []<size_t... I>(std::index_sequence<I...>) {
        // One FastRun instance per ease and clock, so the ease is a compile-time constant inside
        // the loop. The table is indexed by the enum's value, so the eases must be numbered from 0
        // to EASE_COUNT - 1 without gaps.
        return std::array<std::array<Run, sizeof...(I)>, 2>{
            std::array<Run, sizeof...(I)>{&FastRun<static_cast<Ease>(I), false>...},
            std::array<Run, sizeof...(I)>{&FastRun<static_cast<Ease>(I), true>...}};
    }
    (std::make_index_sequence<EASE_COUNT>{});

    // From here Allocate sends new tweens to pending and Reserve does nothing, which keeps the
    // list pointer in pass valid.
    inPass = true;
    // active does not change during the pass (new tweens go to pending); hot may grow when
    // user code runs (setters, callbacks), so pass.hot is refreshed after each such call.
    Pass pass{active.data(), hot.data(), 0, active.size(), 0, {deltaTime, unscaledDeltaTime}};
    while (pass.k < pass.n) {
        const uint32_t index = pass.list[pass.k];
        const Hot& h = pass.hot[index];
        const uint16_t flags = h.flags;
        if ((flags & FAST_MASK) == FAST_WANT) {
            const size_t before = pass.k;
            RUNS[(flags & UNSCALED) ? 1 : 0][static_cast<size_t>(h.ease)](*this, pass);
            // No progress means the run refused this tween, for instance because it has reached
            // its end. It must fall through to the slow path, or the loop would retry it forever.
            // The flags copy is still right, as the run changed nothing.
            if (pass.k != before) continue;
        }
        if (flags & ALIVE) {
            if ((flags & (PLAYING | COMPLETE)) == PLAYING) {
                Advance(index, pass.dt[(flags & UNSCALED) ? 1 : 0]);
                pass.hot = hot.data();
            }
            // Read again because Advance may have released the tween. Paused and completed tweens
            // that are still alive keep their place in the list.
            if (pass.hot[index].flags & ALIVE) {
                pass.list[pass.w++] = index;
                ++pass.k;
                continue;
            }
        }
        // The entry is left out of the rewritten list, so the slot can now be reused without being
        // listed twice.
        freeSlots.push_back(index);
        --deadListed;
        ++pass.k;
    }
    active.resize(pass.w);
    // Tweens created during the pass join only now and get their first time step in the next one.
    active.insert(active.end(), pending.begin(), pending.end());
    pending.clear();
    inPass = false;
}

// Moves one tween by dt in the order delay, start, position, apply, OnUpdate, finish. Each call
// into user code may kill the tween or move hot, so liveness is checked by generation and the hot
// record is looked up again afterwards.
void TweenPool::Advance(uint32_t index, float dt) {
    Hot* h = &hot[index];
    const uint32_t generation = ColdAt(index).generation;
    if (!TargetAlive(index)) {
        Release(index);
        return;
    }
    if (h->flags & BACKWARDS) {
        // Nothing has been played yet, so there is nothing to run back over.
        if (!(h->flags & STARTED)) {
            h->flags &= ~PLAYING;
            return;
        }
        // Reverse play covers the current loop only: completedLoops is not lowered, and the tween
        // stops when position reaches 0.
        h->position -= dt;
        const bool atStart = h->position <= END_EPSILON;
        if (atStart) h->position = 0.0f;
        if (!Apply(index)) return;
        if (hot[index].flags & HAS_ON_UPDATE) {
            Fire(index, ON_UPDATE);
            if (!Alive(index, generation)) return;
        }
        if (atStart) hot[index].flags &= ~PLAYING;
        return;
    }
    if (h->flags & WAITING) {
        Cold& c = ColdAt(index);
        c.delayLeft -= dt;
        if (c.delayLeft > END_EPSILON) return;
        // Time left over from the delay goes into the tween: with 0.1 left and dt = 0.25, the
        // tween starts with 0.15.
        dt = std::max(0.0f, -c.delayLeft);
        c.delayLeft = 0.0f;
        h->flags &= ~WAITING;
    }
    if (!(h->flags & STARTED)) {
        if (!StartNow(index)) return;
        h = &hot[index];
        if ((h->flags & (PLAYING | COMPLETE | BACKWARDS)) != PLAYING) return;  // changed by OnStart
    }
    Cold& c = ColdAt(index);
    float position = h->position + dt;
    bool reachedEnd = false;
    if (position >= h->duration - END_EPSILON) {
        // With loops = 3, the first two ends raise completedLoops to 1 and 2, and the third fails
        // 2 + 1 < 3 and finishes. Negative loops go on forever. The duration test keeps zero out
        // of fmod and sends a zero-length tween straight to its end.
        if (h->duration > 0.0f && (c.loops < 0 || c.completedLoops + 1 < c.loops)) {
            ++c.completedLoops;
            // Carries the overshoot into the next loop: duration 1 and position 1.1 give 0.1. The
            // max covers a position that is within END_EPSILON below the end, where the difference
            // is slightly negative.
            position = std::fmod(std::max(0.0f, position - h->duration), h->duration);
        } else {
            position = h->duration;
            reachedEnd = true;
        }
    }
    h->position = position;
    if (!Apply(index)) return;
    if (hot[index].flags & HAS_ON_UPDATE) {
        Fire(index, ON_UPDATE);
        if (!Alive(index, generation)) return;
    }
    // OnUpdate may already have completed the tween or turned it round; finishing it then would be
    // wrong or a repeat.
    if (reachedEnd && (hot[index].flags & (COMPLETE | BACKWARDS)) == 0) Finish(index);
}

// Reads the start values now, not at creation, so a delayed tween starts from wherever its target
// is once the delay is over. Returns false if the getter or OnStart killed the tween.
bool TweenPool::StartNow(uint32_t index) {
    Hot& h = hot[index];
    Cold& c = ColdAt(index);
    const uint32_t generation = c.generation;
    const bool relative = h.flags & RELATIVE;
    // Set before user code runs, so a getter or OnStart that completes this tween does not start
    // it a second time.
    h.flags |= STARTED;
    Transform* t = c.transform.Get();
    switch (h.kind) {
        case Kind::FloatRef: {
            float* bound;
            std::memcpy(&bound, &h.sink.bits, sizeof bound);
            h.from = *bound;
            // The offset becomes an absolute end: start 2 and offset 3 give 5. STARTED guards
            // this, as adding the start twice would shift the end.
            if (relative) h.to += h.from;
            break;
        }
        case Kind::FloatSink:
        case Kind::Values: {
            float start[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            if (c.getter) {
                // The getter runs once; moved out so that it may create tweens.
                ValueGetter getter = std::move(c.getter);
                getter(start);
                if (!Alive(index, generation)) return false;
            }
            // The getter may have grown hot, which would leave h dangling, so both records are
            // fetched again.
            Hot& hh = hot[index];
            if (hh.kind == Kind::FloatSink) {
                hh.from = start[0];
                if (relative) hh.to += hh.from;
            } else {
                Cold& cc = ColdAt(index);
                cc.from = glm::vec4(start[0], start[1], start[2], start[3]);
                if (relative) cc.to += cc.from;
            }
            break;
        }
        case Kind::Vector3:
        case Kind::Jump:
            if (t) {
                c.from = glm::vec4(ReadChannel(*t, c.channel), 0.0f);
                if (relative) c.to += c.from;
            }
            break;
        case Kind::Blend:
            c.applied = glm::vec3(0.0f);
            break;
        case Kind::Punch:
            if (t) c.from = glm::vec4(ReadChannel(*t, c.channel), 0.0f);
            break;
        case Kind::PunchRotation:
            if (t) c.qFrom = c.channel == Channel::Rotation ? t->Rotation() : t->LocalRotation();
            break;
        case Kind::Path:
            if (t) {
                // path[0] was kept free for the start.
                const glm::vec3 start = ReadChannel(*t, c.channel);
                c.path[0] = start;
                if (relative)
                    for (size_t i = 1; i < c.path.size(); ++i) c.path[i] += start;
                // Running length at each point: (0,0,0), (3,0,0), (3,4,0) give 0, 3, 7. PathPoint
                // relies on this list being as long as the path.
                c.pathDistance.assign(c.path.size(), 0.0f);
                for (size_t i = 1; i < c.path.size(); ++i)
                    c.pathDistance[i] = c.pathDistance[i - 1] + glm::length(c.path[i] - c.path[i - 1]);
            }
            break;
        case Kind::Rotate:
            if (t) {
                // Keeps the rotation both as quaternions and as Euler angles. Slerp between the
                // quaternions takes the short way round, while the Euler pair keeps changes of
                // more than a full turn, which a quaternion end cannot express.
                c.qFrom = c.channel == Channel::Rotation ? t->Rotation() : t->LocalRotation();
                const glm::vec3 startEuler = Transform::QuatToEuler(c.qFrom);
                glm::vec3 endEuler(c.to);
                if (relative) endEuler += startEuler;
                c.from = glm::vec4(startEuler, 0.0f);
                c.to = glm::vec4(endEuler, 0.0f);
                c.qTo = Transform::EulerToQuat(endEuler);
            }
            break;
        case Kind::Call:
            break;
    }
    Fire(index, ON_START);
    return Alive(index, generation);
}

// Writes the value for the current position. Returns false once the tween is dead, and a caller
// must then leave the slot alone.
bool TweenPool::Apply(uint32_t index) {
    Hot& h = hot[index];
    Cold& c = ColdAt(index);
    float t = h.duration > 0.0f ? h.position / h.duration : 1.0f;
    // Odd legs run backwards. The flip comes before easing, so the way back retraces the way out:
    // t = 0.25 on the second leg is eased as 0.75.
    if (c.loopType == LoopType::Yoyo && (c.completedLoops & 1)) t = 1.0f - t;
    const float p = EaseValue(h.ease, t);
    const bool snap = h.flags & SNAPPING;
    switch (h.kind) {
        case Kind::Call:
            return true;
        case Kind::FloatRef:
        case Kind::FloatSink:
            return ApplyFloat(index, p, snap);
        case Kind::Values:
            return ApplyValues(index, p, snap);
        default:
            return ApplyTransform(index, p, snap);
    }
}

bool TweenPool::ApplyFloat(uint32_t index, float p, bool snap) {
    Hot& h = hot[index];
    float value = h.from + (h.to - h.from) * p;
    if (snap) value = Snap(value);
    if (h.kind == Kind::FloatRef) {
        float* bound;
        std::memcpy(&bound, &h.sink.bits, sizeof bound);
        *bound = value;
        return true;
    }
    const uint32_t generation = ColdAt(index).generation;
    h.sink.invoke(h.sink.bits, value);
    // Asks by index and generation, because h may dangle once the setter has created tweens.
    return Alive(index, generation);  // the setter may have killed it
}

bool TweenPool::ApplyValues(uint32_t index, float p, bool snap) {
    Cold& c = ColdAt(index);
    float values[4];
    for (int i = 0; i < 4; ++i) {
        values[i] = c.from[i] + (c.to[i] - c.from[i]) * p;
        if (snap) values[i] = Snap(values[i]);
    }
    if (!c.setter) return true;
    const uint32_t generation = c.generation;
    // The setter may kill or restart this tween: it is moved out while it runs and put back only
    // into the same, still unset slot.
    ValueSetter setter = std::move(c.setter);
    setter(values);
    Cold& after = ColdAt(index);
    // Relies on a moved-from callable testing as unset. If the setter installed a new one, that
    // one stays; if the slot has changed hands, the old callable is dropped.
    if (after.generation == generation && !after.setter) after.setter = std::move(setter);
    return Alive(index, generation);
}

namespace {

// The point at fraction p (0..1) of a path's length.
glm::vec3 PathPoint(const std::vector<glm::vec3>& path, const std::vector<float>& distance, float p) {
    const float s = std::clamp(p, 0.0f, 1.0f) * distance.back();
    // Finds the first point lying beyond s, so s falls between points i - 1 and i. With distances
    // 0, 3, 7 and p = 0.5, s is 3.5, i is 2 and f is 0.5 / 4 = 0.125. At p = 1 nothing lies beyond
    // and the last point is returned.
    const auto it = std::upper_bound(distance.begin(), distance.end(), s);
    const size_t i = static_cast<size_t>(it - distance.begin());
    if (i >= path.size()) return path.back();
    if (i == 0) return path.front();
    const float length = distance[i] - distance[i - 1];
    const float f = length > 0.0f ? (s - distance[i - 1]) / length : 1.0f;
    return path[i - 1] + (path[i] - path[i - 1]) * f;
}

}  // namespace

bool TweenPool::ApplyTransform(uint32_t index, float p, bool snap) {
    Hot& h = hot[index];
    Cold& c = ColdAt(index);
    Transform* tr = c.transform.Get();
    // Setters, OnStart or other tweens may have destroyed the transform since the last target
    // check, so it is looked up again before each write.
    if (!tr) {
        Release(index);
        return false;
    }
    auto write = [&](glm::vec3 v) {
        if (snap) v = glm::round(v);
        switch (c.channel) {
            case Channel::Position:
                tr->SetPosition(v);
                break;
            case Channel::LocalPosition:
                tr->SetLocalPosition(v);
                break;
            case Channel::LocalScale:
                tr->SetLocalScale(v);
                break;
            default:
                break;
        }
    };
    auto writeRotation = [&](const glm::quat& q) {
        if (c.channel == Channel::Rotation)
            tr->SetRotation(q);
        else
            tr->SetLocalRotation(q);
    };
    const glm::vec3 from(c.from);
    const glm::vec3 to(c.to);
    switch (h.kind) {
        case Kind::Vector3:
            write(from + (to - from) * p);
            break;
        case Kind::Jump: {
            glm::vec3 v = from + (to - from) * p;
            v.y += c.power * JumpArc(p, c.count);
            write(v);
            break;
        }
        case Kind::Blend: {
            // The end applies the offset exactly, whatever the float sum of the steps was.
            const glm::vec3 offset = to * p;
            // Adds only the change since the last step, so other movers of the same channel keep
            // their effect. With to = 10, going from p = 0.2 to 0.3 adds 1.
            const glm::vec3 delta = offset - c.applied;
            c.applied = offset;
            write(ReadChannel(*tr, c.channel) + delta);
            break;
        }
        case Kind::Punch:
            write(from + to * PunchWave(p, c.count, c.elasticity));
            break;
        case Kind::PunchRotation:
            // Multiplying on the right turns about the axes of the starting rotation, not those of
            // the parent or the world.
            writeRotation(c.qFrom * Transform::EulerToQuat(to * PunchWave(p, c.count, c.elasticity)));
            break;
        case Kind::Path:
            if (!c.path.empty()) write(PathPoint(c.path, c.pathDistance, p));
            break;
        case Kind::Rotate:
            writeRotation(c.rotateMode == RotateMode::Shortest ? glm::slerp(c.qFrom, c.qTo, p)
                                                                : Transform::EulerToQuat(from + (to - from) * p));
            break;
        default:
            break;
    }
    return true;
}

void TweenPool::Finish(uint32_t index) {
    const uint32_t generation = ColdAt(index).generation;
    Hot& h = hot[index];
    // COMPLETE is set before the callback, so completing the tween again from inside OnComplete
    // returns at once.
    h.flags = static_cast<uint16_t>((h.flags | COMPLETE) & ~PLAYING);
    Fire(index, ON_COMPLETE);
    Hot* after = Resolve(index, generation);
    // OnComplete may have restarted or rewound the tween: then it lives on.
    if (after && (after->flags & AUTO_KILL) && (after->flags & COMPLETE)) Release(index);
}

// Jumps to the end, starting the tween first if need be, so that its start values are read and
// OnStart fires before OnUpdate and OnComplete.
void TweenPool::CompleteNow(uint32_t index) {
    const uint32_t generation = ColdAt(index).generation;
    Hot* h = &hot[index];
    if (h->flags & COMPLETE) return;
    if (!TargetAlive(index)) {
        Release(index);
        return;
    }
    if (!(h->flags & STARTED)) {
        h->flags &= ~WAITING;
        ColdAt(index).delayLeft = 0.0f;
        if (!StartNow(index)) return;
        h = &hot[index];
    }
    Cold& c = ColdAt(index);
    h->flags &= ~BACKWARDS;
    h->position = h->duration;
    if (c.loops > 0)
        c.completedLoops = c.loops - 1;
    else if (c.loopType == LoopType::Yoyo)
        c.completedLoops &= ~1;  // forever yoyo: end on a forward leg
    if (!Apply(index)) return;
    if (hot[index].flags & HAS_ON_UPDATE) {
        Fire(index, ON_UPDATE);
        if (!Alive(index, generation)) return;
    }
    if (!(hot[index].flags & COMPLETE)) Finish(index);
}

void TweenPool::KillSlot(uint32_t index, bool complete) {
    const uint32_t generation = ColdAt(index).generation;
    if (complete) CompleteNow(index);
    // Still alive here means that auto-kill is off or a callback revived the tween, and it is
    // killed all the same. If it has already gone, the generation check protects a new tween in
    // the slot.
    if (Alive(index, generation)) Release(index);
}

void TweenPool::Fire(uint32_t index, int which) {
    Cold& c = ColdAt(index);
    // While a callback runs its slot is empty, so the same event raised again from inside it calls
    // nothing.
    if (!c.callbacks[which]) return;
    // Moved out while it runs, so that the callback may kill its own tween (which resets the
    // slot) without destroying the callable under its own feet.
    const uint32_t generation = c.generation;
    TweenCallback callback = std::move(c.callbacks[which]);
    callback();
    Cold& after = ColdAt(index);
    if (after.generation == generation && !after.callbacks[which])
        after.callbacks[which] = std::move(callback);
}

// ---------------------------------------------------------------------------------------------
// Kills and queries.

int TweenPool::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    const uint32_t ti = target->HandleIndex();
    const uint32_t tg = target->HandleGeneration();
    // Matches are gathered before the first kill, because completing a tween runs callbacks that
    // may create or kill others and so change the lists being read.
    std::vector<std::pair<uint32_t, uint32_t>> matches;
    auto collect = [&](const std::vector<uint32_t>& list) {
        for (uint32_t index : list) {
            const Hot& h = hot[index];
            const Cold& c = ColdAt(index);
            if ((h.flags & ALIVE) && (h.flags & HAS_TARGET) && c.targetIndex == ti &&
                c.targetGeneration == tg)
                matches.emplace_back(index, ColdAt(index).generation);
        }
    };
    collect(active);
    collect(pending);
    int killed = 0;
    for (auto [index, generation] : matches) {
        // Skips tweens killed by an earlier callback, and repeats. During a pass the active list
        // can hold an index twice: [a, b, c] with a dead becomes [b, b, c] once b is moved down.
        if (!Alive(index, generation)) continue;
        KillSlot(index, complete);
        ++killed;
    }
    return killed;
}

int TweenPool::KillAll(bool complete) {
    // A snapshot, so tweens that callbacks create while this runs are not killed by it.
    std::vector<std::pair<uint32_t, uint32_t>> all;
    for (const auto* list : {&active, &pending})
        for (uint32_t index : *list)
            if (hot[index].flags & ALIVE) all.emplace_back(index, ColdAt(index).generation);
    int killed = 0;
    for (auto [index, generation] : all) {
        if (!Alive(index, generation)) continue;
        KillSlot(index, complete);
        ++killed;
    }
    return killed;
}

bool TweenPool::IsTweening(const Object* target) const {
    if (!target) return false;
    for (const auto* list : {&active, &pending})
        for (uint32_t index : *list) {
            const Cold& c = ColdAt(index);
            // PLAYING is not tested, so a paused or delayed tween counts too. TargetAlive excludes
            // tweens whose transform has gone but which no step has released yet.
            if ((hot[index].flags & ALIVE) && c.targetIndex == target->HandleIndex() &&
                c.targetGeneration == target->HandleGeneration() && TargetAlive(index))
                return true;
        }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Handle operations.

void TweenPool::Rewind(uint32_t index) {
    Hot& h = hot[index];
    Cold& c = ColdAt(index);
    // Leaves the tween stopped. STARTED stays set, so a later play keeps the start values already
    // read and does not add a relative offset again.
    h.flags = static_cast<uint16_t>(h.flags & ~(PLAYING | COMPLETE | BACKWARDS));
    h.position = 0.0f;
    c.completedLoops = 0;
    c.delayLeft = c.delay;
    if (c.delay > 0.0f) h.flags |= WAITING;
    // A tween that has not started has written nothing, so there is no value to put back.
    if ((h.flags & STARTED) && TargetAlive(index)) Apply(index);
}

void TweenPool::SetDuration(uint32_t index, float seconds) {
    Hot& h = hot[index];
    seconds = std::max(0.0f, seconds);
    if (h.flags & COMPLETE)
        h.position = seconds;
    else
        h.position = h.duration > 0.0f ? h.position / h.duration * seconds : 0.0f;
    h.duration = seconds;
}

glm::vec3 TweenPool::ReadChannel(const Transform& t, Channel channel) {
    switch (channel) {
        case Channel::Position:
            return t.Position();
        case Channel::LocalPosition:
            return t.LocalPosition();
        case Channel::LocalScale:
            return t.LocalScale();
        default:
            // Rotation has no vector form here; StartNow reads it as a quaternion instead.
            return glm::vec3(0.0f);
    }
}

}  // namespace engine::detail
