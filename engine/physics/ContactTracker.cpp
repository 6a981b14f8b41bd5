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
    if (collisionsInUse_ == collisions_.size()) collisions_.push_back(std::make_unique<Collision>());
    return *collisions_[collisionsInUse_++];
}

ContactTracker::Pair* ContactTracker::Find(const Key& key) {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key,
                               [](const Pair& p, const Key& k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

void ContactTracker::Publish(std::span<ContactOverlap> overlaps, std::span<ContactPoint> points) {
    CollectSeen(overlaps, points);
    MergeWithLive(overlaps);
    for (size_t i = 0; i < ended_.size(); ++i) DeliverExit(ended_[i]);
    DeliverEnters(overlaps, points);
    DeliverStays();
}

void ContactTracker::CollectSeen(std::span<ContactOverlap> overlaps, std::span<ContactPoint> points) {
    // This step's overlaps by key, each oriented with the lower serial as side a; the same pair
    // twice in one step keeps the first.
    seen_.clear();
    for (size_t i = 0; i < overlaps.size(); ++i) {
        ContactOverlap& o = overlaps[i];
        if (!o.a || !o.b || o.a->PhysicsSerial() == 0 || o.b->PhysicsSerial() == 0) continue;
        if (o.a->PhysicsSerial() > o.b->PhysicsSerial()) {
            std::swap(o.a, o.b);
            std::swap(o.velocityA, o.velocityB);
            for (ContactPoint& p : points.subspan(o.firstPoint, o.pointCount)) p.normal = -p.normal;
        }
        seen_.push_back(
            {Key{o.a->PhysicsSerial(), o.b->PhysicsSerial(), o.trigger}, static_cast<uint32_t>(i)});
    }
    std::sort(seen_.begin(), seen_.end(), [](const Seen& x, const Seen& y) {
        if (!(x.key == y.key)) return x.key < y.key;
        return x.overlap < y.overlap;
    });
    seen_.erase(
        std::unique(seen_.begin(), seen_.end(), [](const Seen& x, const Seen& y) { return x.key == y.key; }),
        seen_.end());
}

void ContactTracker::MergeWithLive(std::span<const ContactOverlap> overlaps) {
    // One merge of the live contacts with the overlaps (both sorted by key): live ones not seen
    // end, seen ones not live begin (their ages given in key order), the rest go on.
    nextPairs_.clear();
    ended_.clear();
    added_.clear();
    size_t live = 0, next = 0;
    while (live < pairs_.size() || next < seen_.size()) {
        if (next == seen_.size() || (live < pairs_.size() && pairs_[live].key < seen_[next].key)) {
            ended_.push_back(pairs_[live++]);
        } else if (live == pairs_.size() || seen_[next].key < pairs_[live].key) {
            const Seen& s = seen_[next++];
            const ContactOverlap& o = overlaps[s.overlap];
            Pair p;
            p.key = s.key;
            p.a = o.a;
            p.b = o.b;
            p.order = nextOrder_++;
            nextPairs_.push_back(p);
            added_.push_back(s);
        } else {
            nextPairs_.push_back(pairs_[live++]);
            ++next;
        }
    }
    pairs_.swap(nextPairs_);
    // Exits go out in the order the contacts began; so do the stays of trigger contacts.
    std::sort(ended_.begin(), ended_.end(), [](const Pair& x, const Pair& y) { return x.order < y.order; });
    stays_.clear();
    for (const Pair& p : pairs_)
        if (p.key.trigger) stays_.emplace_back(p.order, p.key);
    std::sort(stays_.begin(), stays_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
}

void ContactTracker::DeliverEnters(std::span<const ContactOverlap> overlaps, std::span<const ContactPoint> points) {
    // The pair is looked up again before each side: a callback may have ended it.
    for (const Seen& n : added_) {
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
                --collisionsInUse_;
            }
        }
    }
}

void ContactTracker::DeliverStays() {
    for (const auto& [order, key] : stays_) {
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

void ContactTracker::EndContactsOf(uint64_t serial) {
    if (serial == 0) return;
    // Callbacks of these exits may end further contacts: each call works on its own top of the
    // stack, read by index (the storage may move).
    const size_t base = endings_.size();
    auto kept = pairs_.begin();
    for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
        if (it->key.a == serial || it->key.b == serial)
            endings_.push_back({*it, it->key.a == serial});
        else
            *kept++ = *it;
    }
    pairs_.erase(kept, pairs_.end());
    const size_t end = endings_.size();
    std::sort(endings_.begin() + static_cast<std::ptrdiff_t>(base), endings_.end(),
              [](const Ending& x, const Ending& y) { return x.pair.order < y.pair.order; });
    for (size_t i = base; i < end; ++i) {
        Ending ending = endings_[i];
        // The surviving side first.
        if (ending.departingIsA) {
            std::swap(ending.pair.a, ending.pair.b);
            std::swap(ending.pair.enteredA, ending.pair.enteredB);
        }
        DeliverExit(ending.pair);
    }
    endings_.resize(base);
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
    // top of targets_ (callbacks may send events of their own); read by index.
    const size_t base = targets_.size();
    for (GameObject* go : receivers) {
        if (!go || !go->ActiveInHierarchy() || go->IsPendingDestroy()) continue;
        const Component* transform = go->transform();  // the one Transform: it has no contact hooks
        for (const auto& c : go->Components())
            if (c.get() != transform) targets_.emplace_back(c.get());
    }
    const size_t end = targets_.size();
    Ref<Collider> otherRef(&other);
    for (size_t i = base; i < end; ++i) {
        Component* c = targets_[i].Get();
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
    targets_.resize(base);
}

}  // namespace engine
