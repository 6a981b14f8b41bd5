#pragma once
// ContactTracker: keeps the contacts of the physics world from one fixed step to the next and
// turns them into callbacks. Internal to engine/physics (PhysicsWorld owns one).
//
// Each step the world hands over the pairs that overlap now (Publish). Compared with the previous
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
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;

// One overlapping pair found by the narrow phase in a fixed step.
struct ContactOverlap {
    Collider* a = nullptr;  // either collider; the tracker orders the pair itself
    Collider* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // world points; normals from b towards a (collisions only)
    glm::vec3 velocityA{0.0f};           // velocity of a's rigid body (zero when static)
    glm::vec3 velocityB{0.0f};
};

class ContactTracker {
public:
    // Compares this step's overlaps with the contacts of the last step and delivers the callbacks.
    void Publish(std::vector<ContactOverlap> overlaps);
    // Ends every contact of the collider registered under `serial` at once: the exits go out now
    // (the other side first). Called while the collider leaves the world.
    void EndContactsOf(uint64_t serial);
    // Forgets every contact without callbacks (world teardown).
    void Clear() { pairs_.clear(); }
    // Number of live contacts.
    size_t Count() const { return pairs_.size(); }

private:
    struct Key {
        uint64_t a = 0, b = 0;  // serials, a < b
        bool trigger = false;
        bool operator==(const Key& o) const { return a == o.a && b == o.b && trigger == o.trigger; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ (k.b << 1) ^ (k.trigger ? 1u : 0u));
        }
    };
    struct Pair {
        Ref<Collider> a, b;
        bool trigger = false;
        uint64_t order = 0;  // when the contact began (smaller: older)
        uint64_t seenStep = 0;
        bool enteredA = false;  // side a got its Enter
        bool enteredB = false;
    };
    enum class Event { Enter, Stay, Exit };

    static void DeliverExit(const Pair& pair);
    // Sends one event to the side of `own` about `other`; collision carries the payload seen
    // from `own` (collisions only).
    static void Send(Collider& own, Collider& other, Event event, bool trigger, const Collision* collision);

    std::unordered_map<Key, Pair, KeyHash> pairs_;
    uint64_t step_ = 0;
    uint64_t nextOrder_ = 1;
};

}  // namespace engine
