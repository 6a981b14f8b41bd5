// Bullet's memory: the engine's smaller pools still serve scenes with more touching pairs than
// they hold (the rest come from the heap), and every Bullet allocation is counted.
#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/core/MemoryTally.h"
#include "engine/physics/BulletMemory.h"

using namespace engine;
using namespace physics_test;

namespace {

class Pools : public PhysicsFixture {};

TEST_F(Pools, MorePairsThanThePoolsHoldAllReportTheirContacts) {
    World();  // made on first use
    const int64_t before = MemoryTally::Bytes(MemoryOwner::Physics);
    EXPECT_GT(before, 0) << "the world's pools are counted";
    // Two pools of POOL_SIZE entries and the worlds around them: well under Bullet's default 4.4 MB.
    EXPECT_LT(before, 2 * 1024 * 1024);

    // Twice as many touching pairs as the pools hold: each kinematic sphere in a trigger box.
    const int pairs = 2 * BulletMemory::POOL_SIZE;
    for (int i = 0; i < pairs; ++i) {
        const glm::vec3 at(static_cast<float>(i % 40) * 3.0f, 0.0f, static_cast<float>(i / 40) * 3.0f);
        Box("Gate" + std::to_string(i), at, glm::vec3(1.0f), /*trigger*/ true);
        Body(Sphere("Crate" + std::to_string(i), at, 0.25f)->gameObject(), /*kinematic*/ true);
    }
    Record(e.ActiveScene().Find("Gate0"));
    Record(e.ActiveScene().Find("Gate" + std::to_string(pairs - 1)));
    Fixed();
    EXPECT_EQ(World().ContactCount(), static_cast<size_t>(pairs));
    const Journal j = Take();
    EXPECT_NE(std::find(j.begin(), j.end(), "Gate0 TriggerEnter Crate0"), j.end());
    const std::string last = std::to_string(pairs - 1);
    EXPECT_NE(std::find(j.begin(), j.end(), "Gate" + last + " TriggerEnter Crate" + last), j.end());
    EXPECT_GT(MemoryTally::Bytes(MemoryOwner::Physics), before) << "shapes, objects and overflow are counted";
}

}  // namespace
