#pragma once
// TweenSystem: the scheduler of every tween and delayed call of one engine run.
//
// Sections: frame behaviour · kills and queries · pool · internals (for Tween and Tweens).
//
// Frame behaviour. Tweens advance in the frame's tween phase (step 8 of the frame order in
// engine/core/Engine.h): after Update and the routines, before LateUpdate. Scaled tweens advance
// by the frame's deltaTime (time scale applied, clamped), unscaled ones by unscaledDeltaTime.
// Tweens advance in creation order; one made during the tween phase (from a callback) first
// advances in the next frame. A tween within 10 microseconds of its end (or of the end of its
// delay) counts as there, so that frame times that add up to a duration in exact arithmetic never
// cost one more frame in float arithmetic.
//
// Targets. A tween may belong to an Object (its target). Kill(target) stops its tweens; a tween
// whose target (or whose transform) has been destroyed is killed without callbacks at its next
// advance and reads as inactive at once.
//
// Pool. Tweens live in a pool of slots reused after a kill; once the pool has held as many
// tweens as are alive at a time, creating a tween allocates nothing (a path allocates only when
// it has more points than its slot held before).
//
// Callables. Callbacks, getters and setters are stored inline (InlineFunction, at most 48 bytes
// of captures, checked at compile time) rather than in std::function, which allocates for larger
// captures. A float tween bound to a float, or whose setter is a lambda capturing one pointer,
// keeps all it needs for a frame in one 40-byte record, the setter's bytes handed to a plain
// function pointer in a register: no allocation, one indirect call, nothing read from the pool
// while user code runs. Runs of such tweens with the same ease go through a loop specialised
// for that ease.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// How rotation tweens turn: the shortest way to the end orientation (never more than half a
// turn), or by interpolating Euler angles (so (0, 720, 0) turns twice).
enum class RotateMode : uint8_t { Shortest, Euler };

class TweenSystem : public System {
public:
    explicit TweenSystem(engine::Engine& engine);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The tween system of the current engine (created on first use).
    static TweenSystem& Current();

    // Frame phase 8: advances every playing tween (see above).
    void Tweens(float deltaTime, float unscaledDeltaTime) override;

    // Kills every tween whose target is `target`; with complete each first jumps to its end and
    // calls its callbacks (in creation order). Returns how many were killed.
    int Kill(const Object* target, bool complete = false);
    // Kills every tween (see Kill).
    int KillAll(bool complete = false);
    // True when some active tween has `target` as its target.
    bool IsTweening(const Object* target) const;
    // Number of active tweens (playing, paused or waiting for their delay).
    int ActiveCount() const { return activeCount_; }

    // Number of slots in the pool; it only grows.
    size_t PoolSize() const { return hot_.size(); }
    // Makes room for `count` tweens now, so that creating up to that many does not allocate.
    void Reserve(size_t count);

private:
    friend class Tween;
    friend class Tweens;

    // Slot flags (Hot::flags).
    static constexpr uint16_t kAlive = 1 << 0;
    static constexpr uint16_t kPlaying = 1 << 1;   // not paused
    static constexpr uint16_t kStarted = 1 << 2;   // start values read, OnStart called
    static constexpr uint16_t kComplete = 1 << 3;  // at its end
    static constexpr uint16_t kBackwards = 1 << 4;
    static constexpr uint16_t kWaiting = 1 << 5;  // delay not over
    static constexpr uint16_t kUnscaled = 1 << 6;
    static constexpr uint16_t kHasTarget = 1 << 7;  // check the target and transform handles
    static constexpr uint16_t kHasOnUpdate = 1 << 8;
    static constexpr uint16_t kSnapping = 1 << 9;
    static constexpr uint16_t kRelative = 1 << 10;
    static constexpr uint16_t kAutoKill = 1 << 11;
    static constexpr uint16_t kRepeat = 1 << 12;  // loops forever with LoopType::Restart
    static constexpr uint16_t kFloat = 1 << 13;   // FloatRef or FloatSink
    static constexpr uint16_t kBound = 1 << 14;   // FloatRef
    // A plain float tween in the middle of a loop: everything it needs is in its Hot record.
    static constexpr uint16_t kFastMask = kAlive | kPlaying | kStarted | kComplete | kBackwards | kWaiting |
                                          kHasTarget | kHasOnUpdate | kSnapping | kFloat;
    static constexpr uint16_t kFastWant = kAlive | kPlaying | kStarted | kFloat;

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

    // A float setter stored by value: the bytes of a trivially copyable callable of at most 8
    // bytes (a lambda capturing one pointer), handed to invoke in a register, so the call never
    // reads the pool (which the setter may grow); or, for FloatRef, the address of the float.
    struct FloatSink {
        void (*invoke)(uint64_t bits, float value) = nullptr;
        uint64_t bits = 0;
    };
    using ValueGetter = InlineFunction<void(float* out)>;
    using ValueSetter = InlineFunction<void(const float* values)>;

    // Per-frame state of a slot, scanned every frame.
    struct Hot {
        float position = 0.0f;  // seconds into the current loop
        float duration = 0.0f;  // seconds of one loop
        float from = 0.0f;      // float kinds: start and end values
        float to = 0.0f;
        uint16_t flags = 0;
        Kind kind = Kind::Call;
        Ease ease = Ease::OutQuad;
        FloatSink sink;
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
    static constexpr uint32_t kBlockShift = 8;
    static constexpr uint32_t kBlockSize = 1u << kBlockShift;
    struct ColdBlock {
        Cold slots[kBlockSize];
    };

    // Slot life.
    Tween Create(Kind kind, float duration, Transform* transform, Channel channel);
    uint32_t Allocate();
    void Release(uint32_t index);
    void Compact();
    Cold& ColdAt(uint32_t index) { return blocks_[index >> kBlockShift]->slots[index & (kBlockSize - 1)]; }
    const Cold& ColdAt(uint32_t index) const {
        return blocks_[index >> kBlockShift]->slots[index & (kBlockSize - 1)];
    }
    Hot* Resolve(uint32_t index, uint32_t generation);
    const Hot* Resolve(uint32_t index, uint32_t generation) const;
    bool TargetAlive(uint32_t index) const;
    static glm::vec3 ReadChannel(const Transform& t, Channel channel);
    void SetTarget(uint32_t index, const Object* target);

    // Stepping. A pass hands runs of consecutive plain float tweens with the same ease and time
    // to FastRun<ease, unscaled>, which keeps that choice out of the per-tween work; everything
    // else goes through Advance.
    struct Pass {
        uint32_t* list;  // active_
        Hot* hot;        // hot_.data(), refreshed after user code
        size_t k;        // next entry to visit
        size_t n;
        size_t w;     // entries kept so far
        float dt[2];  // scaled, unscaled
    };
    template <Ease E, bool Unscaled>
    static void FastRun(TweenSystem& system, Pass& pass);
    void Advance(uint32_t index, float dt);
    bool StartNow(uint32_t index);
    bool Apply(uint32_t index);
    void Finish(uint32_t index);
    void CompleteNow(uint32_t index);
    void KillSlot(uint32_t index, bool complete);
    void Fire(uint32_t index, int which);
    bool Alive(uint32_t index, uint32_t generation) const;

    // Handle operations (index + generation), used by Tween.
    void Rewind(uint32_t index);
    void SetDuration(uint32_t index, float seconds);

    static TweenSystem* FromSerial(uint32_t serial);

    uint32_t serial_ = 0;
    std::vector<Hot> hot_;
    std::vector<std::unique_ptr<ColdBlock>> blocks_;
    std::vector<uint32_t> active_;   // slots in creation order (dead ones until compacted)
    std::vector<uint32_t> pending_;  // made during the tween phase; join active_ after it
    std::vector<uint32_t> free_;
    int activeCount_ = 0;
    int deadListed_ = 0;  // dead slots still in active_ or pending_
    bool inPass_ = false;
};

}  // namespace engine
