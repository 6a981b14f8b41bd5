#pragma once
// PairCache: Bullet's hashed pair cache, made to drop one proxy's pairs without a walk over every
// pair of the world.
//
// Bullet's own cache removes (and, before that, cleans) the pairs of a leaving proxy by visiting
// every pair it holds: with many overlapping colliders each removal costs the whole cache, and
// tearing down n of them costs n times the pairs (minutes for a few thousand coins laid on top of
// each other). This cache counts the pairs of each proxy; a proxy without pairs leaves at once,
// and one with pairs first has them removed by looking up its partners in the broad phase (the
// proxies whose bounds overlap its own) and each pair by its hash. Only when a pair is left over
// (bounds that parted since the pair was made and not yet tidied away by the broad phase) does the
// full walk run, so the result is always Bullet's.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <unordered_map>
#include <vector>

class btBroadphaseInterface;

namespace engine {

class PairCache : public btHashedOverlappingPairCache {
public:
    // The broad phase whose proxies this cache pairs (looked up for a leaving proxy's partners).
    void SetBroadphase(btBroadphaseInterface* broadphase) { _broadphase = broadphase; }

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override;
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    // The pairs proxy is part of.
    int PairsOf(const btBroadphaseProxy* proxy) const;
    // How many times a removal fell back to the walk over every pair (for tests).
    long FullWalks() const { return _fullWalks; }

private:
    // The proxies whose bounds overlap proxy's (proxy itself left out), into _partners.
    void FindPartners(btBroadphaseProxy* proxy);
    void Forget(const btBroadphaseProxy* proxy);

    btBroadphaseInterface* _broadphase = nullptr;
    std::unordered_map<const btBroadphaseProxy*, int> _pairs;  // live proxies that had pairs
    std::vector<btBroadphaseProxy*> _partners;
    long _fullWalks = 0;
};

}  // namespace engine
