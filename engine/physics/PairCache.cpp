#include "engine/physics/PairCache.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>

namespace engine {

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    if (getNumOverlappingPairs() != before) {
        ++_pairs[a];
        ++_pairs[b];
    }
    return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* data = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    if (getNumOverlappingPairs() != before) {
        Forget(a);
        Forget(b);
    }
    return data;
}

void PairCache::Forget(const btBroadphaseProxy* proxy) {
    // Kept at 0 while the proxy lives: pairs that come and go step after step allocate nothing.
    auto it = _pairs.find(proxy);
    if (it != _pairs.end() && it->second > 0) --it->second;
}

int PairCache::PairsOf(const btBroadphaseProxy* proxy) const {
    auto it = _pairs.find(proxy);
    return it == _pairs.end() ? 0 : it->second;
}

void PairCache::FindPartners(btBroadphaseProxy* proxy) {
    struct Gather : btBroadphaseAabbCallback {
        btBroadphaseProxy* self = nullptr;
        std::vector<btBroadphaseProxy*>* out = nullptr;
        bool process(const btBroadphaseProxy* other) override {
            if (other != self) out->push_back(const_cast<btBroadphaseProxy*>(other));
            return true;
        }
    } gather;
    gather.self = proxy;
    gather.out = &_partners;
    _partners.clear();
    // The broad phase keeps a moving proxy's bounds a little larger than the shape's (its margin,
    // 0.05); a pair is made when those overlap, so the look-up reaches that much further.
    const btVector3 reach(0.1f, 0.1f, 0.1f);
    if (_broadphase) _broadphase->aabbTest(proxy->m_aabbMin - reach, proxy->m_aabbMax + reach, gather);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Called as the proxy leaves the broad phase: its count goes with it.
    if (PairsOf(proxy) > 0) {
        FindPartners(proxy);
        for (btBroadphaseProxy* other : _partners) {
            if (PairsOf(proxy) == 0) break;
            removeOverlappingPair(proxy, other, dispatcher);
        }
        if (PairsOf(proxy) > 0) {
            ++_fullWalks;
            btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
        }
    }
    _pairs.erase(proxy);
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    const int pairs = PairsOf(proxy);
    if (pairs == 0) return;
    FindPartners(proxy);
    int cleaned = 0;
    for (btBroadphaseProxy* other : _partners)
        if (btBroadphasePair* pair = findPair(proxy, other)) {
            cleanOverlappingPair(*pair, dispatcher);
            ++cleaned;
        }
    if (cleaned == pairs) return;
    ++_fullWalks;
    btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
}

}  // namespace engine
