/*
 * Passes the frame phase, kills, queries and reservations of one engine's tweens on to the
 * TweenPool it owns, keeping no tween state itself.
 */
#include "engine/tween/TweenSystem.h"

#include "engine/core/StateHash.h"
#include "engine/tween/detail/TweenPool.h"

namespace engine {

TweenSystem::TweenSystem(engine::Engine&) : _pool(std::make_unique<detail::TweenPool>()) {}

// Defined here, where TweenPool is a complete type, as unique_ptr needs to delete it.
TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Current() {
    return Engine::Current().GetSystem<TweenSystem>();
}

void TweenSystem::Tweens(float deltaTime, float unscaledDeltaTime) {
    _pool->Step(deltaTime, unscaledDeltaTime);
}

int TweenSystem::Kill(const Object* target, bool complete) {
    return _pool->Kill(target, complete);
}

int TweenSystem::KillAll(bool complete) {
    return _pool->KillAll(complete);
}

bool TweenSystem::IsTweening(const Object* target) const {
    return _pool->IsTweening(target);
}

void TweenSystem::HashState(StateHasher& hasher) const {
    // Only the count is hashed; tween values and progress are not.
    hasher.AddInt(_pool->activeCount);
}

int TweenSystem::ActiveCount() const {
    return _pool->activeCount;
}

size_t TweenSystem::PoolSize() const {
    return _pool->hot.size();
}

void TweenSystem::Reserve(size_t count) {
    _pool->Reserve(count);
}

}  // namespace engine
