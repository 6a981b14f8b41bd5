#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// The payload `own` sees about `other`, from an overlap oriented with `own` as side a when
// ownIsA (normals there run from b towards a).
Collision MakeCollision(Collider& other, const ContactOverlap& o, bool ownIsA) {
    Collision c;
    c.collider = &other;
    c.gameObject = other.gameObject();
    c.rigidbody = other.AttachedRigidbody();
    c.contacts = o.contacts;
    if (!ownIsA)
        for (ContactPoint& p : c.contacts) p.normal = -p.normal;
    c.relativeVelocity = ownIsA ? o.velocityB - o.velocityA : o.velocityA - o.velocityB;
    return c;
}

Collision ExitCollision(Collider& other) {
    Collision c;
    c.collider = &other;
    c.gameObject = other.gameObject();
    c.rigidbody = other.AttachedRigidbody();
    return c;
}

}  // namespace

void ContactTracker::Publish(std::vector<ContactOverlap> overlaps) {
    ++step_;
    struct NewPair {
        Key key;
        size_t overlap;
    };
    std::vector<NewPair> added;
    std::vector<std::pair<Key, size_t>> current;  // every overlap's key and index
    current.reserve(overlaps.size());
    for (size_t i = 0; i < overlaps.size(); ++i) {
        ContactOverlap& o = overlaps[i];
        if (!o.a || !o.b || o.a->PhysicsSerial() == 0 || o.b->PhysicsSerial() == 0) continue;
        if (o.a->PhysicsSerial() > o.b->PhysicsSerial()) {
            std::swap(o.a, o.b);
            std::swap(o.velocityA, o.velocityB);
            for (ContactPoint& p : o.contacts) p.normal = -p.normal;
        }
        const Key key{o.a->PhysicsSerial(), o.b->PhysicsSerial(), o.trigger};
        auto [it, isNew] = pairs_.try_emplace(key);
        if (isNew) {
            it->second.a = o.a;
            it->second.b = o.b;
            it->second.trigger = o.trigger;
            added.push_back({key, i});
        } else if (it->second.seenStep == step_) {
            continue;  // the same pair twice in one step: keep the first
        }
        it->second.seenStep = step_;
        current.emplace_back(key, i);
    }

    std::vector<Pair> ended;
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seenStep != step_) {
            ended.push_back(std::move(it->second));
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(ended.begin(), ended.end(), [](const Pair& x, const Pair& y) { return x.order < y.order; });
    std::sort(added.begin(), added.end(), [](const NewPair& x, const NewPair& y) {
        if (x.key.a != y.key.a) return x.key.a < y.key.a;
        if (x.key.b != y.key.b) return x.key.b < y.key.b;
        return x.key.trigger < y.key.trigger;
    });
    for (const NewPair& n : added) pairs_[n.key].order = nextOrder_++;

    std::vector<std::pair<uint64_t, Key>> stays;  // (order, key) of trigger pairs
    for (const auto& [key, index] : current)
        if (key.trigger) stays.emplace_back(pairs_[key].order, key);
    std::sort(stays.begin(), stays.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

    // 1. Exits.
    for (const Pair& p : ended) DeliverExit(p);

    // 2. Enters. Looked up again before each side: a callback may have ended the pair.
    for (const NewPair& n : added) {
        auto it = pairs_.find(n.key);
        if (it == pairs_.end()) continue;
        Ref<Collider> a = it->second.a, b = it->second.b;
        if (!a || !b) continue;
        const ContactOverlap& o = overlaps[n.overlap];
        it->second.enteredA = true;
        if (n.key.trigger) {
            Send(*a, *b, Event::Enter, true, nullptr);
        } else {
            Collision seenByA = MakeCollision(*b, o, true);
            Send(*a, *b, Event::Enter, false, &seenByA);
        }
        it = pairs_.find(n.key);
        if (it == pairs_.end() || !a || !b) continue;
        it->second.enteredB = true;
        if (n.key.trigger) {
            Send(*b, *a, Event::Enter, true, nullptr);
        } else {
            Collision seenByB = MakeCollision(*a, o, false);
            Send(*b, *a, Event::Enter, false, &seenByB);
        }
    }

    // 3. Stays of trigger contacts.
    for (const auto& [order, key] : stays) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        Ref<Collider> a = it->second.a, b = it->second.b;
        if (!a || !b) continue;
        if (it->second.enteredA) Send(*a, *b, Event::Stay, true, nullptr);
        it = pairs_.find(key);
        if (it == pairs_.end() || !a || !b) continue;
        if (it->second.enteredB) Send(*b, *a, Event::Stay, true, nullptr);
    }
}

void ContactTracker::EndContactsOf(uint64_t serial) {
    if (serial == 0) return;
    std::vector<std::pair<Pair, bool>> ended;  // pair, departing collider is side a
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.a == serial || it->first.b == serial) {
            ended.emplace_back(std::move(it->second), it->first.a == serial);
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(ended.begin(), ended.end(),
              [](const auto& x, const auto& y) { return x.first.order < y.first.order; });
    for (auto& [pair, departingIsA] : ended) {
        // The surviving side first.
        if (departingIsA) {
            std::swap(pair.a, pair.b);
            std::swap(pair.enteredA, pair.enteredB);
        }
        DeliverExit(pair);
    }
}

void ContactTracker::DeliverExit(const Pair& p) {
    Ref<Collider> a = p.a, b = p.b;
    if (p.enteredA && a && b) {
        if (p.trigger) {
            Send(*a, *b, Event::Exit, true, nullptr);
        } else {
            Collision seenByA = ExitCollision(*b);
            Send(*a, *b, Event::Exit, false, &seenByA);
        }
    }
    if (p.enteredB && a && b) {
        if (p.trigger) {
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
    // Snapshot first: callbacks may add or destroy components and objects.
    std::vector<Ref<Component>> targets;
    for (GameObject* go : receivers) {
        if (!go || !go->ActiveInHierarchy() || go->IsPendingDestroy()) continue;
        for (const auto& c : go->Components())
            if (!dynamic_cast<Transform*>(c.get())) targets.emplace_back(c.get());
    }
    Ref<Collider> otherRef(&other);
    for (Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (!c) continue;
        Collider* o = otherRef.Get();
        if (!o) return;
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
}

}  // namespace engine
