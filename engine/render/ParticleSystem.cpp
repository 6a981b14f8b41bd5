/*
 * Emits particles from the object's position in a cone around its forward axis, then ages, moves
 * and fades them. Update passes the frame time to Simulate, which first advances the live
 * particles and then emits new ones through Emit and EmitOne. _emitting says whether new particles
 * are made, while _playing lasts until the final one has died. _cycleTime and _emitDebt carry the
 * position in the cycle and the unfinished particle between frames.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void ParticleSystem::OnEnable() {
    Engine().GetSystem<RenderSystem>().Register(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Engine().GetSystem<RenderSystem>().Unregister(this);
    // A deactivated system is reset, as other engines do; it plays again on enable.
    _playing = _emitting = false;
    _particles.clear();
}

// Restarts the cycle and fires its burst at once; particles still alive are kept.
void ParticleSystem::Play() {
    _playing = _emitting = true;
    _cycleTime = 0.0f;
    _emitDebt = 0.0f;
    Emit(burstCount);
}

// Without clear, the live particles go on moving and fading, because Simulate advances them
// whatever the flags say.
void ParticleSystem::Stop(bool clear) {
    _playing = _emitting = false;
    if (clear) _particles.clear();
}

void ParticleSystem::Update() {
    Simulate(Engine().Time().deltaTime);
}

void ParticleSystem::Emit(int count) {
    // Particles over the limit are dropped, not postponed: Simulate has already taken them off the
    // debt.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    std::mt19937& rng = Engine().Rng();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // A uniformly distributed direction inside the cone (uniform in solid angle).
    const float half = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f));
    // coneAngle is measured from the axis to the edge, so 180 covers the whole sphere. At 60, a
    // draw of 0.5 gives a cosine of 0.75, about 41 degrees off forward.
    const float cosTheta = 1.0f - unit(rng) * (1.0f - std::cos(half));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = unit(rng) * glm::two_pi<float>();
    const Transform* t = transform();
    const glm::vec3 dir =
        t->Forward() * cosTheta + (t->Right() * std::cos(phi) + t->Up() * std::sin(phi)) * sinTheta;
    _particles.push_back(
        {t->Position(), dir * startSpeed, 0.0f, std::max(startLifetime, 1e-3f), startSize, startColor});
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    // Age and move what exists, then emit, so new particles start where the object is.
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (Particle& p : _particles) {
        p.age += seconds;
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        // Colour is rebuilt from startColor on each step, so editing that field also recolours
        // live particles. With a lifetime of 2, age 0.5 leaves 75% of the alpha.
        p.color = startColor;
        if (fadeOut) p.color.a = startColor.a * std::max(0.0f, 1.0f - p.age / p.lifetime);
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (_emitting) {
        float remaining = seconds;
        while (remaining > 0.0f && _emitting) {
            // The step is cut at the cycle's end so that no burst is missed: with duration 1, time
            // 0.9 and a step of 0.3, the slices are 0.1, a burst if looping, then 0.2. The floor
            // on duration prevents zero-length slices, which would loop forever.
            const float cycleLeft = std::max(duration, 1e-3f) - _cycleTime;
            const float slice = std::min(remaining, cycleLeft);
            _emitDebt += rateOverTime * slice;
            // Only whole particles are emitted and the fraction waits: a debt of 1.12 emits one
            // and keeps 0.12, so low rates still work at high frame rates.
            const int n = static_cast<int>(_emitDebt);
            _emitDebt -= static_cast<float>(n);
            Emit(n);
            _cycleTime += slice;
            remaining -= slice;
            if (_cycleTime >= std::max(duration, 1e-3f)) {
                if (looping) {
                    _cycleTime = 0.0f;
                    Emit(burstCount);
                } else {
                    _emitting = false;
                }
            }
        }
    }
    if (_playing && !_emitting && _particles.empty()) _playing = false;
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("looping", &ParticleSystem::looping);
    t.Field("duration", &ParticleSystem::duration);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("burstCount", &ParticleSystem::burstCount);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("fadeOut", &ParticleSystem::fadeOut);
    t.Field("coneAngle", &ParticleSystem::coneAngle);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Method("Play", &ParticleSystem::Play);
    t.Method("Stop", &ParticleSystem::Stop);
    t.Method("Clear", &ParticleSystem::Clear);
}

}  // namespace engine
