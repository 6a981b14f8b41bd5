#pragma once
// TweenPool: the slots, the per-frame pass and the handle operations behind TweenSystem, Tween
// and Tweens. Internal to engine/tween: only the .cpp files of engine/tween include this header,
// so the pool's layout can change without rebuilding the code that makes tweens. Everything here
// is public to those files; the behaviour it implements is documented in TweenSystem.h and
// Tween.h.
//
// Sections: slot flags and kinds · slot records · slot life · frame pass · handle operations ·
// state.
//
// A slot is split in two: Hot (40 bytes, in one array scanned every frame) and Cold (the rest,
// in fixed blocks that never move, touched when a tween starts, ends or is not a plain float
// tween). A handle is (system serial, slot index, generation); the generation lives in Cold and
// grows when a slot is released, so stale handles resolve to nothing.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/FloatSink.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

namespace detail {

class TweenPool {
public:
    // ---- Slot flags (Hot::flags) and kinds
    static constexpr uint16_t ALIVE = 1 << 0;
    static constexpr uint16_t PLAYING = 1 << 1;   // not paused
    static constexpr uint16_t STARTED = 1 << 2;   // start values read, OnStart called
    static constexpr uint16_t COMPLETE = 1 << 3;  // at its end
    static constexpr uint16_t BACKWARDS = 1 << 4;
    static constexpr uint16_t WAITING = 1 << 5;  // delay not over
    static constexpr uint16_t UNSCALED = 1 << 6;
    static constexpr uint16_t HAS_TARGET = 1 << 7;  // check the target and transform handles
    static constexpr uint16_t HAS_ON_UPDATE = 1 << 8;
    static constexpr uint16_t SNAPPING = 1 << 9;
    static constexpr uint16_t RELATIVE = 1 << 10;
    static constexpr uint16_t AUTO_KILL = 1 << 11;
    static constexpr uint16_t REPEAT = 1 << 12;  // loops forever with LoopType::Restart
    static constexpr uint16_t FLOAT = 1 << 13;   // FloatRef or FloatSink
    static constexpr uint16_t BOUND = 1 << 14;   // FloatRef
    // A plain float tween in the middle of a loop: everything it needs is in its Hot record.
    static constexpr uint16_t FAST_MASK = ALIVE | PLAYING | STARTED | COMPLETE | BACKWARDS | WAITING |
                                          HAS_TARGET | HAS_ON_UPDATE | SNAPPING | FLOAT;
    static constexpr uint16_t FAST_WANT = ALIVE | PLAYING | STARTED | FLOAT;

    // Callback slots (Cold::callbacks).
    static constexpr int ON_START = 0;
    static constexpr int ON_UPDATE = 1;
    static constexpr int ON_COMPLETE = 2;

    enum class Kind : uint8_t {
        FloatRef,   // writes a bound float
        FloatSink,  // calls a small inline float setter
        Values,     // 1 to 4 floats through a getter and a setter
        Vector3,    // lerps a transform channel
        Blend,      // adds its eased offset to a transform channel
        Jump,       // lerp plus jump arcs on the channel's y
        Punch,      // decaying vibration around the start of a channel
        PunchRotation,
        Path,    // constant speed along straight segments
        Rotate,  // rotation channel, shortest or Euler
        Call,    // delayed call: no value
    };
    enum class Channel : uint8_t { None, Position, LocalPosition, LocalScale, Rotation, LocalRotation };

    using ValueGetter = InlineFunction<void(float* out)>;
    using ValueSetter = InlineFunction<void(const float* values)>;

    // ---- Slot records
    // Per-frame state of a slot, scanned every frame.
    struct Hot {
        float position = 0.0f;  // seconds into the current loop
        float duration = 0.0f;  // seconds of one loop
        float from = 0.0f;      // float kinds: start and end values
        float to = 0.0f;
        uint16_t flags = 0;
        Kind kind = Kind::Call;
        Ease ease = Ease::OutQuad;
        engine::FloatSink sink;  // FloatSink: the setter; FloatRef: the float's address in bits
    };
    // The rest of a slot, touched when a tween starts, ends or is not a plain float tween.
    struct Cold {
        uint32_t generation = 1;
        uint32_t targetIndex = 0;  // handle of the target (0: none)
        uint32_t targetGeneration = 0;
        float delayLeft = 0.0f;  // seconds of delay still to wait
        Ref<Transform> transform;
        Channel channel = Channel::None;
        RotateMode rotateMode = RotateMode::Shortest;
        LoopType loopType = LoopType::Restart;
        uint8_t components = 0;  // Values: number of floats
        int loops = 1;           // -1: forever
        int completedLoops = 0;
        float delay = 0.0f;  // as set; waited again after Rewind and Restart
        glm::vec4 from{0.0f};
        glm::vec4 to{0.0f};
        glm::vec3 applied{0.0f};  // Blend: offset applied so far
        glm::quat qFrom{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat qTo{1.0f, 0.0f, 0.0f, 0.0f};
        float power = 0.0f;               // Jump: height
        int count = 0;                    // Jump: jumps; Punch: vibrations
        float elasticity = 0.0f;          // Punch
        std::vector<glm::vec3> path;      // Path: path[0] is the start (read when it starts), then the points
        std::vector<float> pathDistance;  // Path: distance from the start to each point
        TweenCallback callbacks[3];       // start, update, complete
        ValueGetter getter;
        ValueSetter setter;
    };
    static constexpr uint32_t BLOCK_SHIFT = 8;
    static constexpr uint32_t BLOCK_SIZE = 1u << BLOCK_SHIFT;
    struct ColdBlock {
        Cold slots[BLOCK_SIZE];
    };

    TweenPool();
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    // The pool of the current engine's TweenSystem.
    static TweenPool& Current();
    // The pool a handle's serial names, or nullptr once that system is gone.
    static TweenPool* FromSerial(uint32_t id);
    // The pool of a handle, or nullptr (empty handle, or its system is gone).
    static TweenPool* Of(const Tween& t) { return FromSerial(t._system); }

    // ---- Slot life
    // A new playing slot of `kind` (its transform, if any, is also its target).
    Tween Create(Kind kind, float duration, Transform* transform, Channel channel);
    uint32_t Allocate();
    void Release(uint32_t index);
    void Compact();
    void Reserve(size_t count);
    Cold& ColdAt(uint32_t index) { return *ColdSlot(index); }
    const Cold& ColdAt(uint32_t index) const { return *ColdSlot(index); }
    // The live slot of a handle, or nullptr.
    Hot* Resolve(uint32_t index, uint32_t generation);
    const Hot* Resolve(uint32_t index, uint32_t generation) const;
    Hot* HotOf(const Tween& t) { return Resolve(t._index, t._generation); }
    // The Cold record of a live handle, or nullptr.
    Cold* ColdOf(const Tween& t) { return HotOf(t) ? &ColdAt(t._index) : nullptr; }
    bool TargetAlive(uint32_t index) const;
    static glm::vec3 ReadChannel(const Transform& t, Channel channel);
    void SetTarget(uint32_t index, const Object* target);

    // ---- Frame pass. Runs of consecutive plain float tweens with the same ease and time go to
    // FastRun<ease, unscaled>, which keeps that choice out of the per-tween work; everything else
    // goes through Advance.
    struct Pass {
        uint32_t* list;  // active
        Hot* hot;        // hot.data(), refreshed after user code
        size_t k;        // next entry to visit
        size_t n;
        size_t w;     // entries kept so far
        float dt[2];  // scaled, unscaled
    };
    void Step(float deltaTime, float unscaledDeltaTime);
    template <Ease E, bool Unscaled>
    static void FastRun(TweenPool& pool, Pass& pass);
    void Advance(uint32_t index, float dt);
    bool StartNow(uint32_t index);
    // Writes the tween's value at its current position; false when the tween is gone after it.
    bool Apply(uint32_t index);
    bool ApplyFloat(uint32_t index, float p, bool snap);
    bool ApplyValues(uint32_t index, float p, bool snap);
    bool ApplyTransform(uint32_t index, float p, bool snap);
    void Finish(uint32_t index);
    void CompleteNow(uint32_t index);
    void KillSlot(uint32_t index, bool complete);
    void Fire(uint32_t index, int which);
    bool Alive(uint32_t index, uint32_t generation) const;

    // ---- Kills, queries and handle operations (index + generation)
    int Kill(const Object* target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    void Rewind(uint32_t index);
    void SetDuration(uint32_t index, float seconds);

    // ---- State
    uint32_t serial = 0;
    std::vector<Hot> hot;
    std::vector<std::unique_ptr<ColdBlock>> blocks;
    std::vector<uint32_t> active;     // slots in creation order (dead ones until compacted)
    std::vector<uint32_t> pending;    // made during the tween phase; join active after it
    std::vector<uint32_t> freeSlots;  // released slots, reused first
    int activeCount = 0;
    int deadListed = 0;  // dead slots still in active or pending
    bool inPass = false;

private:
    Cold* ColdSlot(uint32_t index) const {
        return &blocks[index >> BLOCK_SHIFT]->slots[index & (BLOCK_SIZE - 1)];
    }
};

}  // namespace detail
}  // namespace engine
