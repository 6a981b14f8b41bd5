#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Fills `c` with the payload `own` sees about `other`, from an overlap oriented with `own` as
// side a when ownIsA (normals there run from b towards a). Reuses the storage of c's points.
void FillCollision(Collision& c, Collider& other, const ContactOverlap& o,
                   std::span<const ContactPoint> points, bool ownIsA) {
    c.collider = &other;
    c.gameObject = other.gameObject();
    c.rigidbody = other.AttachedRigidbody();
    const auto mine = points.subspan(o.firstPoint, o.pointCount);
    c.contacts.assign(mine.begin(), mine.end());
    if (!ownIsA)
        for (ContactPoint& p : c.contacts) p.normal = -p.normal;
    c.relativeVelocity = ownIsA ? o.velocityB - o.velocityA : o.velocityA - o.velocityB;
}

Collision ExitCollision(Collider& other) {
    Collision c;
    c.collider = &other;
    c.gameObject = other.gameObject();
    c.rigidbody = other.AttachedRigidbody();
    return c;
}

}  // namespace

Collision& ContactTracker::TakeCollision() {
    if (_collisionsInUse == _collisions.size()) _collisions.push_back(std::make_unique<Collision>());
    return *_collisions[_collisionsInUse++];
}

ContactTracker::Pair* ContactTracker::Find(const Key& key) {
    auto it = std::lower_bound(_pairs.begin(), _pairs.end(), key,
                               [](const Pair& p, const Key& k) { return p.key < k; });
    return it != _pairs.end() && it->key == key ? &*it : nullptr;
}

void ContactTracker::Publish(std::span<ContactOverlap> overlaps, std::span<ContactPoint> points) {
    CollectSeen(overlaps, points);
    MergeWithLive(overlaps);
    for (size_t i = 0; i < _ended.size(); ++i) DeliverExit(_ended[i]);
    DeliverEnters(overlaps, points);
    DeliverStays();
}

void ContactTracker::CollectSeen(std::span<ContactOverlap> overlaps, std::span<ContactPoint> points) {
    // This step's overlaps by key, each oriented with the lower serial as side a; the same pair
    // twice in one step keeps the first.
    _seen.clear();
    for (size_t i = 0; i < overlaps.size(); ++i) {
        ContactOverlap& o = overlaps[i];
        if (!o.a || !o.b || o.a->PhysicsSerial() == 0 || o.b->PhysicsSerial() == 0) continue;
        if (o.a->PhysicsSerial() > o.b->PhysicsSerial()) {
            std::swap(o.a, o.b);
            std::swap(o.velocityA, o.velocityB);
            for (ContactPoint& p : points.subspan(o.firstPoint, o.pointCount)) p.normal = -p.normal;
        }
        _seen.push_back(
            {Key{o.a->PhysicsSerial(), o.b->PhysicsSerial(), o.trigger}, static_cast<uint32_t>(i)});
    }
    std::sort(_seen.begin(), _seen.end(), [](const Seen& x, const Seen& y) {
        if (!(x.key == y.key)) return x.key < y.key;
        return x.overlap < y.overlap;
    });
    _seen.erase(
        std::unique(_seen.begin(), _seen.end(), [](const Seen& x, const Seen& y) { return x.key == y.key; }),
        _seen.end());
}

void ContactTracker::MergeWithLive(std::span<const ContactOverlap> overlaps) {
    // One merge of the live contacts with the overlaps (both sorted by key): live ones not seen
    // end, seen ones not live begin (their ages given in key order), the rest go on.
    _nextPairs.clear();
    _ended.clear();
    _added.clear();
    size_t live = 0, next = 0;
    while (live < _pairs.size() || next < _seen.size()) {
        if (next == _seen.size() || (live < _pairs.size() && _pairs[live].key < _seen[next].key)) {
            Count(_pairs[live], -1);
            _ended.push_back(_pairs[live++]);
        } else if (live == _pairs.size() || _seen[next].key < _pairs[live].key) {
            const Seen& s = _seen[next++];
            const ContactOverlap& o = overlaps[s.overlap];
            Pair p;
            p.key = s.key;
            p.a = o.a;
            p.b = o.b;
            p.order = _nextOrder++;
            Count(p, +1);
            _nextPairs.push_back(p);
            _added.push_back(s);
        } else {
            _nextPairs.push_back(_pairs[live++]);
            ++next;
        }
    }
    _pairs.swap(_nextPairs);
    // Exits go out in the order the contacts began; so do the stays of trigger contacts.
    std::sort(_ended.begin(), _ended.end(), [](const Pair& x, const Pair& y) { return x.order < y.order; });
    _stays.clear();
    for (const Pair& p : _pairs)
        if (p.key.trigger) _stays.emplace_back(p.order, p.key);
    std::sort(_stays.begin(), _stays.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
}

void ContactTracker::DeliverEnters(std::span<const ContactOverlap> overlaps, std::span<const ContactPoint> points) {
    // The pair is looked up again before each side: a callback may have ended it.
    for (const Seen& n : _added) {
        const ContactOverlap& o = overlaps[n.overlap];
        for (const bool sideA : {true, false}) {
            Pair* pair = Find(n.key);
            if (!pair) break;
            Ref<Collider> a = pair->a, b = pair->b;
            if (!a || !b) break;
            (sideA ? pair->enteredA : pair->enteredB) = true;
            Collider& own = sideA ? *a : *b;
            Collider& other = sideA ? *b : *a;
            if (n.key.trigger) {
                Send(own, other, Event::Enter, true, nullptr);
            } else {
                Collision& seen = TakeCollision();
                FillCollision(seen, other, o, points, sideA);
                Send(own, other, Event::Enter, false, &seen);
                --_collisionsInUse;
            }
        }
    }
}

void ContactTracker::DeliverStays() {
    for (const auto& [order, key] : _stays) {
        Pair* pair = Find(key);
        if (!pair) continue;
        Ref<Collider> a = pair->a, b = pair->b;
        if (!a || !b) continue;
        if (pair->enteredA) Send(*a, *b, Event::Stay, true, nullptr);
        pair = Find(key);
        if (!pair || !a || !b) continue;
        if (pair->enteredB) Send(*b, *a, Event::Stay, true, nullptr);
    }
}

void ContactTracker::Count(const Pair& pair, int change) {
    for (Collider* c : {pair.a.Get(), pair.b.Get()})
        if (c) c->_contacts = static_cast<uint32_t>(std::max(0, static_cast<int>(c->_contacts) + change));
}

void ContactTracker::EndContactsOf(uint64_t serial, bool touching) {
    if (serial == 0 || !touching) return;
    // Callbacks of these exits may end further contacts: each call works on its own top of the
    // stack, read by index (the storage may move).
    const size_t base = _endings.size();
    auto kept = _pairs.begin();
    for (auto it = _pairs.begin(); it != _pairs.end(); ++it) {
        if (it->key.a == serial || it->key.b == serial) {
            Count(*it, -1);
            _endings.push_back({*it, it->key.a == serial});
        }
        else
            *kept++ = *it;
    }
    _pairs.erase(kept, _pairs.end());
    const size_t end = _endings.size();
    std::sort(_endings.begin() + static_cast<std::ptrdiff_t>(base), _endings.end(),
              [](const Ending& x, const Ending& y) { return x.pair.order < y.pair.order; });
    for (size_t i = base; i < end; ++i) {
        Ending ending = _endings[i];
        // The surviving side first.
        if (ending.departingIsA) {
            std::swap(ending.pair.a, ending.pair.b);
            std::swap(ending.pair.enteredA, ending.pair.enteredB);
        }
        DeliverExit(ending.pair);
    }
    _endings.resize(base);
}

void ContactTracker::DeliverExit(const Pair& pair) {
    const Pair p = pair;  // a copy: `pair` may live in storage that callbacks move
    Ref<Collider> a = p.a, b = p.b;
    if (p.enteredA && a && b) {
        if (p.key.trigger) {
            Send(*a, *b, Event::Exit, true, nullptr);
        } else {
            Collision seenByA = ExitCollision(*b);
            Send(*a, *b, Event::Exit, false, &seenByA);
        }
    }
    if (p.enteredB && a && b) {
        if (p.key.trigger) {
            Send(*b, *a, Event::Exit, true, nullptr);
        } else {
            Collision seenByB = ExitCollision(*a);
            Send(*b, *a, Event::Exit, false, &seenByB);
        }
    }
}

void ContactTracker::Send(Collider& own, Collider& other, Event event, bool trigger,
                          const Collision* collision) {
    GameObject* receivers[2] = {own.gameObject(), nullptr};
    if (Rigidbody* body = own.AttachedRigidbody(); body && body->gameObject() != receivers[0])
        receivers[1] = body->gameObject();
    // Snapshot first: callbacks may add or destroy components and objects. The snapshot sits on
    // top of _targets (callbacks may send events of their own); read by index.
    const size_t base = _targets.size();
    for (GameObject* go : receivers) {
        if (!go || !go->ActiveInHierarchy() || go->IsPendingDestroy()) continue;
        const Component* transform = go->transform();  // the one Transform: it has no contact hooks
        for (const auto& c : go->Components())
            if (c.get() != transform) _targets.emplace_back(c.get());
    }
    const size_t end = _targets.size();
    Ref<Collider> otherRef(&other);
    for (size_t i = base; i < end; ++i) {
        Component* c = _targets[i].Get();
        if (!c) continue;
        Collider* o = otherRef.Get();
        if (!o) break;
        if (trigger) {
            if (event == Event::Enter)
                c->OnTriggerEnter(*o);
            else if (event == Event::Stay)
                c->OnTriggerStay(*o);
            else
                c->OnTriggerExit(*o);
        } else {
            if (event == Event::Enter)
                c->OnCollisionEnter(*collision);
            else if (event == Event::Exit)
                c->OnCollisionExit(*collision);
        }
    }
    _targets.resize(base);
}

}  // namespace engine
