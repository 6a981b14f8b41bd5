#pragma once
// BulletMemory: how the engine sizes and counts Bullet's memory.
//
// Bullet's default collision configuration takes two pools up front, 4,096 contact manifolds
// (880 bytes each) and 4,096 collision algorithms (192 bytes each): 4.4 MB, every page touched,
// for scenes that hold a few dozen touching pairs. The engine's pools hold POOL_SIZE of each
// (about 0.55 MB); past that Bullet takes further manifolds and algorithms from the heap, one at a
// time, and the simulation is the same.
//
// Every Bullet allocation (pools, broad phase, shapes, objects, manifolds past the pools) is
// counted as MemoryOwner::Physics (engine/core/MemoryTally.h) through Bullet's custom allocator
// hook, installed before the first Bullet object of the process is made.
struct btDefaultCollisionConstructionInfo;

namespace engine {

class BulletMemory {
public:
    static constexpr int POOL_SIZE = 512;

    // The construction info of every PhysicsWorld's collision configuration; installs the
    // counting allocator on the first call (before any Bullet object exists).
    static btDefaultCollisionConstructionInfo ConstructionInfo();
};

}  // namespace engine
