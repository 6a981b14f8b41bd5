#pragma once
// ParticleSystem: emits and simulates simple particles on the CPU (headless too); the renderer
// draws them as camera-facing quads.
//
// Life of a play: Play() starts a cycle of `duration` seconds; at its start `burstCount`
// particles are emitted at once, then `rateOverTime` per second. A looping system starts a new
// cycle (with its burst) at the end of each one; a non-looping one stops emitting, and stops
// playing once its last particle has died. Stop() ends emission at once (IsPlaying() becomes
// false) and lets living particles finish; Stop(true) also clears them.
// Particles live in world space and start at the object's position, moving along a random
// direction inside a cone of `coneAngle` degrees around the object's forward axis, with
// gravity scaled by `gravityModifier` (9.81 units/s^2 downwards). Simulation uses the scaled
// frame time, in the component's Update; `playOnAwake` plays when the component is enabled.
// Random numbers come from the engine's generator, so a seeded run is reproducible.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class ParticleSystem : public Component {
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;       // seconds of one cycle
    float rateOverTime = 10.0f;  // particles per second during a cycle
    int burstCount = 0;          // particles emitted at the start of each cycle
    float startLifetime = 5.0f;  // seconds
    float startSpeed = 5.0f;     // units per second
    float startSize = 1.0f;      // units (quad side)
    Color startColor = Color::White();
    bool fadeOut = true;      // alpha goes to 0 over each particle's life
    float coneAngle = 25.0f;  // degrees around forward; 0: a straight jet
    float gravityModifier = 0.0f;
    int maxParticles = 1000;

    struct Particle {
        glm::vec3 position;  // world space
        glm::vec3 velocity;  // units per second
        float age;           // seconds
        float lifetime;      // seconds
        float size;
        Color color;  // current colour (fade applied)
    };

    // Starts (or restarts the cycle of) playing; keeps particles already alive.
    void Play();
    // Ends emission; with clear, also removes every particle.
    void Stop(bool clear = false);
    // True from Play until Stop, or for a non-looping system until its last particle dies.
    bool IsPlaying() const { return _playing; }
    bool IsEmitting() const { return _emitting; }
    // Emits count particles now (also while stopped), up to maxParticles.
    void Emit(int count);
    void Clear() { _particles.clear(); }
    // Advances the simulation by seconds (what Update does with the frame time).
    void Simulate(float seconds);

    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Seconds into the current cycle.
    float CycleTime() const { return _cycleTime; }

    static void Describe(TypeBuilder<ParticleSystem>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    float _cycleTime = 0.0f;
    float _emitDebt = 0.0f;  // fractional particles owed by the rate
};

}  // namespace engine
