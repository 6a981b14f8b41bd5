// The pair cache of the physics worlds: a leaving proxy takes exactly its own pairs with it (none
// left pointing at freed memory, none of the others lost), found without the walk over every
// pair of the world that made tearing down many overlapping colliders cost minutes; the walk
// still runs, and gives Bullet's own result, when a pair outlived the overlap of its bounds.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/PairCache.h"

namespace {

struct Broadphase {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    engine::PairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    std::vector<btBroadphaseProxy*> proxies;
    int nextId = 0;

    Broadphase() { pairs.SetBroadphase(&broadphase); }
    ~Broadphase() {
        for (btBroadphaseProxy* p : proxies)
            if (p) broadphase.destroyProxy(p, &dispatcher);
    }
    // A unit box centred at x on the x axis.
    btBroadphaseProxy* Add(float x) {
        const btVector3 lo(x - 0.5f, -0.5f, -0.5f), hi(x + 0.5f, 0.5f, 0.5f);
        btBroadphaseProxy* p = broadphase.createProxy(lo, hi, 0, reinterpret_cast<void*>(++nextId),
                                                      btBroadphaseProxy::DefaultFilter,
                                                      btBroadphaseProxy::AllFilter, &dispatcher);
        proxies.push_back(p);
        return p;
    }
    void Remove(size_t i) {
        broadphase.destroyProxy(proxies[i], &dispatcher);
        proxies[i] = nullptr;
    }
    // Every pair still refers to live proxies only, and each proxy's count matches the cache.
    void ExpectConsistent() {
        std::vector<int> counted(proxies.size(), 0);
        btBroadphasePairArray& all = pairs.getOverlappingPairArray();
        for (int i = 0; i < all.size(); ++i)
            for (btBroadphaseProxy* side : {all[i].m_pProxy0, all[i].m_pProxy1}) {
                size_t found = proxies.size();
                for (size_t k = 0; k < proxies.size(); ++k)
                    if (proxies[k] == side) found = k;
                ASSERT_LT(found, proxies.size()) << "a pair refers to a proxy that left";
                ++counted[found];
            }
        for (size_t k = 0; k < proxies.size(); ++k)
            if (proxies[k]) {
                EXPECT_EQ(pairs.PairsOf(proxies[k]), counted[k]) << "proxy " << k;
            }
    }
};

TEST(PairCacheTest, ALeavingProxyTakesExactlyItsPairsWithoutWalkingEveryPair) {
    struct Case {
        const char* name;
        int count;
        float spacing;  // boxes one unit wide: below 1 they overlap their neighbours
    };
    for (const Case c : {Case{"all on one spot", 60, 0.0f}, Case{"a chain of neighbours", 200, 0.3f},
                         Case{"apart", 50, 2.0f}}) {
        SCOPED_TRACE(c.name);
        Broadphase b;
        for (int i = 0; i < c.count; ++i) b.Add(static_cast<float>(i) * c.spacing);
        b.broadphase.calculateOverlappingPairs(&b.dispatcher);
        b.ExpectConsistent();
        if (c.spacing == 0.0f) {
            EXPECT_EQ(b.pairs.getNumOverlappingPairs(), c.count * (c.count - 1) / 2);
        }
        // Every other one first, then the rest: the pairs among those left stay.
        for (int i = 0; i < c.count; i += 2) b.Remove(static_cast<size_t>(i));
        b.ExpectConsistent();
        for (int i = 1; i < c.count; i += 2) b.Remove(static_cast<size_t>(i));
        EXPECT_EQ(b.pairs.getNumOverlappingPairs(), 0);
        EXPECT_EQ(b.pairs.FullWalks(), 0) << "every partner was found by its bounds";
    }
}

TEST(PairCacheTest, APairWhoseBoundsPartedIsStillRemovedWithItsProxy) {
    Broadphase b;
    b.Add(0.0f);
    b.Add(0.5f);
    b.Add(0.9f);
    b.broadphase.calculateOverlappingPairs(&b.dispatcher);
    ASSERT_EQ(b.pairs.getNumOverlappingPairs(), 3);
    // Moved far away with no pass of the broad phase since: the pairs remain, the bounds do not
    // overlap any more.
    b.broadphase.setAabb(b.proxies[0], btVector3(99.5f, -0.5f, -0.5f), btVector3(100.5f, 0.5f, 0.5f), &b.dispatcher);
    ASSERT_EQ(b.pairs.PairsOf(b.proxies[0]), 2);
    b.Remove(0);
    b.ExpectConsistent();
    EXPECT_EQ(b.pairs.getNumOverlappingPairs(), 1) << "the pair of the two that stayed";
    EXPECT_EQ(b.pairs.FullWalks(), 1);
}

}  // namespace
