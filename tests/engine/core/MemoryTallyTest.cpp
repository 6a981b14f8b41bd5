// MemoryTally: owners' totals, their keys, and the driver bracket, which counts the heap's growth
// less what the other owners counted meanwhile, only while tracking is on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "engine/core/MemoryTally.h"

using namespace engine;

namespace {

TEST(MemoryTally, OwnersKeepLiveTotalsUnderDistinctKeys) {
    std::set<std::string> keys;
    for (int i = 0; i < MemoryTally::OWNER_COUNT; ++i)
        keys.insert(MemoryTally::Key(static_cast<MemoryOwner>(i)));
    EXPECT_EQ(keys.size(), static_cast<size_t>(MemoryTally::OWNER_COUNT));
    EXPECT_EQ(keys.count("unknown"), 0u);
    const int64_t before = MemoryTally::Bytes(MemoryOwner::Audio);
    MemoryTally::Add(MemoryOwner::Audio, 1000);
    MemoryTally::Add(MemoryOwner::Audio, -400);
    EXPECT_EQ(MemoryTally::Bytes(MemoryOwner::Audio), before + 600);
    EXPECT_EQ(MemoryTally::Bytes(MemoryOwner::Fonts), 0);
    MemoryTally::Add(MemoryOwner::Audio, -600);
}

TEST(MemoryTally, DriverScopeCountsTheHeapsGrowthLessOwnedBytesWhileTrackingIsOn) {
    if (MemoryTally::HeapInUse() == 0) GTEST_SKIP() << "no heap statistics on this platform";
    constexpr size_t BLOCK = 4 << 20;
    const int64_t before = MemoryTally::Bytes(MemoryOwner::GlDriver);
    void* untracked = nullptr;
    {
        DriverMemoryScope scope;  // tracking is off: nothing counted
        untracked = std::malloc(BLOCK);
        std::memset(untracked, 1, BLOCK);
    }
    EXPECT_EQ(MemoryTally::Bytes(MemoryOwner::GlDriver), before);

    MemoryTally::SetDriverTracking(true);
    void* kept = nullptr;
    {
        DriverMemoryScope scope;
        kept = std::malloc(BLOCK);
        std::memset(kept, 1, BLOCK);
        MemoryTally::Add(MemoryOwner::TexturesGpu, 1 << 20);  // one part of it has an owner
    }
    MemoryTally::SetDriverTracking(false);
    const int64_t counted = MemoryTally::Bytes(MemoryOwner::GlDriver) - before;
    EXPECT_NEAR(static_cast<double>(counted), static_cast<double>(BLOCK - (1 << 20)), 64 * 1024);
    MemoryTally::Add(MemoryOwner::TexturesGpu, -(1 << 20));
    std::free(kept);
    std::free(untracked);
}

}  // namespace
