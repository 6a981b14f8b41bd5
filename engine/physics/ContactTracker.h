#pragma once
// ContactTracker: keeps the contacts of the physics world from one fixed step to the next and
// turns them into callbacks. Internal to engine/physics (PhysicsWorld owns one).
//
// Each step the world hands over the pairs that overlap now (Publish); the live contacts are a
// list sorted by the pair's serials, matched with the step's overlaps in one merge (no per-pair
// allocation). Compared with the previous
// step, callbacks go out in this order:
//   1. exits of the pairs that no longer overlap (oldest contact first),
//   2. enters of the new pairs (ordered by the colliders' registration serials),
//   3. stays of every trigger pair that overlaps now, new ones included (oldest contact first, so
//      the newest contact's stay comes last).
// Each event goes to side a, then side b: to every component of the collider's object and, when
// different, of its rigid body's object, on objects that are active and not being destroyed.
// A pair whose Enter has not reached a side gives that side no Stay or Exit. Callbacks may
// enable, disable or destroy colliders; events of pairs ended meanwhile are dropped.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;
class Component;

// One overlapping pair found by the narrow phase in a fixed step.
struct ContactOverlap {
    Collider* a = nullptr;  // either collider; the tracker orders the pair itself
    Collider* b = nullptr;
    bool trigger = false;
    // Its world points (collisions only; normals from b towards a): the range
    // [firstPoint, firstPoint + pointCount) of the points published with it.
    uint32_t firstPoint = 0;
    uint32_t pointCount = 0;
    glm::vec3 velocityA{0.0f};  // velocity of a's rigid body (zero when static)
    glm::vec3 velocityB{0.0f};
};

class ContactTracker {
public:
    // Compares this step's overlaps with the contacts of the last step and delivers the callbacks.
    // Both ranges are the caller's storage, reordered in place (pairs turned, normals flipped);
    // they must stay untouched until the call returns. Allocates nothing once its storage has
    // grown to the largest step.
    void Publish(std::span<ContactOverlap> overlaps, std::span<ContactPoint> points);
    // Ends every contact of the collider registered under `serial` at once: the exits go out now
    // (the other side first). Called while the collider leaves the world. touching: the collider
    // had contacts (when not, nothing is looked at: removing many untouched colliders costs no
    // walk over every contact each).
    void EndContactsOf(uint64_t serial, bool touching = true);
    // Forgets every contact without callbacks (world teardown).
    void Clear() {
        for (const Pair& p : _pairs) Count(p, -1);
        _pairs.clear();
    }
    // Number of live contacts.
    size_t Count() const { return _pairs.size(); }

private:
    struct Key {
        uint64_t a = 0, b = 0;  // serials, a < b
        bool trigger = false;
        bool operator==(const Key& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
        bool operator<(const Key& o) const {
            if (a != o.a) return a < o.a;
            if (b != o.b) return b < o.b;
            return trigger < o.trigger;
        }
    };
    struct Pair {
        Key key;
        Ref<Collider> a, b;
        uint64_t order = 0;     // when the contact began (smaller: older)
        bool enteredA = false;  // side a got its Enter
        bool enteredB = false;
    };
    struct Seen {  // an overlap of this step under its key
        Key key;
        uint32_t overlap = 0;
    };
    struct Ending {  // a contact ended by EndContactsOf
        Pair pair;
        bool departingIsA = false;
    };
    enum class Event { Enter, Stay, Exit };

    // A payload for an enter, its point storage kept from earlier enters; give it back by
    // decrementing _collisionsInUse (a stack: an enter's callback may deliver enters of its own).
    Collision& TakeCollision();
    // The live pair under `key`, or nullptr (callbacks may have ended it).
    Pair* Find(const Key& key);
    void DeliverExit(const Pair& pair);
    // The colliders' contact counts, as a pair begins or ends (sides already gone are skipped).
    static void Count(const Pair& pair, int change);
    // Publish's steps: this step's overlaps keyed and sorted; merged with the live contacts into
    // the ended, added and staying lists; then the enters and the trigger stays delivered.
    void CollectSeen(std::span<ContactOverlap> overlaps, std::span<ContactPoint> points);
    void MergeWithLive(std::span<const ContactOverlap> overlaps);
    void DeliverEnters(std::span<const ContactOverlap> overlaps, std::span<const ContactPoint> points);
    void DeliverStays();
    // Sends one event to the side of `own` about `other`; collision carries the payload seen
    // from `own` (collisions only).
    void Send(Collider& own, Collider& other, Event event, bool trigger, const Collision* collision);

    std::vector<Pair> _pairs;  // live contacts, sorted by key
    uint64_t _nextOrder = 1;
    // Storage kept from step to step. Publish's lists are its own (it is not re-entered); the
    // ended contacts of EndContactsOf and the receivers of Send are stacks, since callbacks may
    // end contacts or receive events of their own while one is delivered.
    std::vector<Seen> _seen;
    std::vector<Pair> _nextPairs;
    std::vector<Pair> _ended;
    std::vector<Seen> _added;
    std::vector<std::pair<uint64_t, Key>> _stays;  // (order, key) of trigger pairs
    std::vector<Ending> _endings;
    std::vector<Ref<Component>> _targets;
    std::vector<std::unique_ptr<Collision>> _collisions;
    size_t _collisionsInUse = 0;
};

}  // namespace engine
