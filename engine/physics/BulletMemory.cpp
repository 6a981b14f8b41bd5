/*
 * Routes Bullet's allocations through malloc and free wrappers that keep the physics memory tally,
 * and sets the pool sizes. Where no usable-size call is available, the wrappers allocate without
 * counting.
 */
#include "engine/physics/BulletMemory.h"

#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <mutex>

#if defined(__GLIBC__) || defined(__EMSCRIPTEN__)
#include <malloc.h>
#define NESTWORK_USABLE_SIZE 1
#endif

#include "engine/core/MemoryTally.h"

namespace engine {
namespace {

void* CountedAlloc(size_t size) {
    void* p = std::malloc(size);
#if NESTWORK_USABLE_SIZE
    // Counts the block's usable size, not the requested one: CountedFree gets only the pointer and
    // must subtract the same figure.
    if (p) MemoryTally::Add(MemoryOwner::Physics, static_cast<int64_t>(malloc_usable_size(p)));
#endif
    return p;
}

void CountedFree(void* p) {
    if (!p) return;
#if NESTWORK_USABLE_SIZE
    MemoryTally::Add(MemoryOwner::Physics, -static_cast<int64_t>(malloc_usable_size(p)));
#endif
    std::free(p);
}

}  // namespace

btDefaultCollisionConstructionInfo BulletMemory::ConstructionInfo() {
    static std::once_flag installed;
    // A block allocated before this but freed afterwards would be subtracted without having been
    // added.
    std::call_once(installed, [] { btAlignedAllocSetCustom(&CountedAlloc, &CountedFree); });
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = POOL_SIZE;
    info.m_defaultMaxCollisionAlgorithmPoolSize = POOL_SIZE;
    return info;
}

}  // namespace engine
