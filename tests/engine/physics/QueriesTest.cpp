// Ray casts and overlap queries: closest hit, layer masks, triggers, exact shapes, fresh poses.
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <span>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// Runs ray casts and overlap queries against a row of unit-sized colliders along +Z and compares
// the answers with hand-computed distances and names. SetUp puts a solid box, a trigger box and a
// sphere on different layers, so a mask or trigger setting alone decides which one a ray from the
// origin reaches. Tests add more shapes on the negative side, away from that row. Queries go
// through the world object or the static Physics functions, and the last test checks those static
// functions in an engine that has no physics world.
class Queries : public PhysicsFixture {
protected:
    void SetUp() override {
        Box("Near", {0, 0, 5});
        Box("Middle", {0, 0, 10}, glm::vec3(1.0f), /*trigger*/ true)->gameObject()->SetLayer(8);
        Sphere("Far", {0, 0, 15})->gameObject()->SetLayer(9);
    }
    // Keeps the order of the colliders, so comparing its result with a list checks order as well
    // as membership.
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->Name());
        return out;
    }
};

// One row of the ray table; every row is cast along +Z, so distance is also the z offset from
// origin to hit point.
struct RayCase {
    const char* what;
    glm::vec3 origin;
    int mask;
    float maxDistance;
    QueryTriggerInteraction triggers;
    const char* expected;  // nullptr: no hit
    float distance;
};

TEST_F(Queries, RaycastReportsTheClosestHitAllowedByMaskTriggersAndDistance) {
    // Bits 8 and 9 give 256 + 512 = 768; Near is on neither layer, so the ray passes it and
    // reaches Middle or Far.
    const int m89 = (1 << 8) | (1 << 9);
    const auto collide = QueryTriggerInteraction::Collide, ignore = QueryTriggerInteraction::Ignore;
    // Each shape reaches 0.5 towards the origin, so the hits lie at 5 - 0.5 = 4.5, 10 - 0.5 = 9.5
    // and 15 - 0.5 = 14.5. The ray that starts at z = 5 is inside Near, which is not reported; it
    // goes on to Middle's face at 9.5, again 4.5 away.
    const RayCase cases[] = {
        {"every layer", {0, 0, 0}, Physics::ALL_LAYERS, 100, collide, "Near", 4.5f},
        {"off-centre", {0.3f, 0.2f, 0}, Physics::ALL_LAYERS, 100, collide, "Near", 4.5f},
        {"layers 8 and 9", {0, 0, 0}, m89, 100, collide, "Middle", 9.5f},
        {"layers 8 and 9 without triggers", {0, 0, 0}, m89, 100, ignore, "Far", 14.5f},
        {"layer 9", {0, 0, 0}, 1 << 9, 100, collide, "Far", 14.5f},
        {"an empty layer", {0, 0, 0}, 1 << 3, 100, collide, nullptr, 0},
        {"too short", {0, 0, 0}, Physics::ALL_LAYERS, 4.4f, collide, nullptr, 0},
        {"just long enough", {0, 0, 0}, Physics::ALL_LAYERS, 4.6f, collide, "Near", 4.5f},
        {"starting inside a collider", {0, 0, 5}, Physics::ALL_LAYERS, 100, collide, "Middle", 4.5f},
        {"infinitely long", {0, 0, 0}, 1 << 9, std::numeric_limits<float>::infinity(), collide, "Far", 14.5f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that a miss is checked on a fresh hit, not on what the
        // previous case left.
        RaycastHit hit;
        // An unnormalised direction: only its direction counts.
        const bool found = World().Raycast(c.origin, {0, 0, 2}, c.maxDistance, c.mask, hit, c.triggers);
        // Fatal on purpose: the lines below dereference the collider when a hit was expected.
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.gameObject()->Name(), c.expected);
        // Distance is in world units although the direction has length 2; counted in direction
        // lengths, Near would come out at 2.25 instead of 4.5.
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.x, c.origin.x, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f);
        // The normal points out of the struck face, back against the ray.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
}

TEST_F(Queries, QueriesSeeTransformsAsTheyAreAtTheCallAndOnlyEnabledColliders) {
    RaycastHit hit;
    BoxCollider* fresh = Box("Fresh", {0, 0, 2});  // no step has run
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.collider, fresh);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

    fresh->transform()->SetPosition({0, 0, 3});
    fresh->transform()->SetLocalScale({1, 1, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS, hit));
    // The old pose would give 1.5 and the move without the scale 2.5, so 2.0 shows that both
    // changes reached the query.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f) << "moved and scaled: the near face is at 3 - 1";

    fresh->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.gameObject()->Name(), "Near");
    // Deactivating the whole object hides its collider just as disabling the component did. The
    // next hit is the trigger Middle, so this call, which passes no trigger setting, includes
    // triggers.
    e.FindObject("Near")->SetActive(false);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::ALL_LAYERS, hit));
    EXPECT_EQ(hit.gameObject()->Name(), "Middle");

    EXPECT_FALSE(World().Raycast({0, 0, 0}, {0, 0, 0}, 100, Physics::ALL_LAYERS, hit)) << "no direction";
}

// One row of an overlap table. The expected names are in registration order; the non-allocating
// test leaves them empty and compares with the allocating query instead.
struct OverlapCase {
    const char* what;
    glm::vec3 center;
    float radius;
    int mask;
    QueryTriggerInteraction triggers;
    std::vector<std::string> expected;
};

TEST_F(Queries, OverlapSphereFindsExactlyTheShapesItTouches) {
    Box("Cube", {0, 0, -3});
    // Turned 45 degrees about Y, the unit box has a corner on the x axis at 0.707, where the
    // unturned face would be at 0.5. The probe at 0.65 with radius 0.01 therefore touches only the
    // turned shape.
    Box("Rotated", {0, 0, -6})->transform()->SetEulerAngles({0, 45, 0});
    Sphere("Ball", {3, 0, -3})->gameObject()->SetLayer(8);
    Box("Zone", {-3, 0, -3}, glm::vec3(1.0f), /*trigger*/ true);
    const auto collide = QueryTriggerInteraction::Collide, ignore = QueryTriggerInteraction::Ignore;
    const int all = Physics::ALL_LAYERS;
    // Cube's face is at x = 0.5: from 1.2 the gap is 0.7, more than the radius 0.3, and from 0.8
    // it is 0.3, less than 0.35. Ball's centre is 1.2 from the probe, within 0.5 + 0.75 = 1.25.
    // The last sphere reaches Far, 18 away, with its radius of 20.
    const OverlapCase cases[] = {
        {"inside a box", {0, 0, -3}, 0.1f, all, collide, {"Cube"}},
        {"clear of a face", {1.2f, 0, -3}, 0.3f, all, collide, {}},
        {"into a face", {0.8f, 0, -3}, 0.35f, all, collide, {"Cube"}},
        // Bounds overlap, the shapes do not: the nearest edge is 0.495 away.
        {"beside an edge", {0.85f, 0.85f, -3}, 0.45f, all, collide, {}},
        {"in a rotated box's corner", {0.65f, 0, -6}, 0.01f, all, collide, {"Rotated"}},
        {"a sphere on its layer", {3, 0, -1.8f}, 0.75f, 1 << 8, collide, {"Ball"}},
        {"a sphere off the mask", {3, 0, -1.8f}, 0.75f, 1 << 0, collide, {}},
        {"a trigger", {-3, 0, -3}, 0.2f, all, collide, {"Zone"}},
        {"a trigger, triggers ignored", {-3, 0, -3}, 0.2f, all, ignore, {}},
        {"everything, in registration order",
         {0, 0, -3},
         20.0f,
         all,
         collide,
         {"Near", "Middle", "Far", "Cube", "Rotated", "Ball", "Zone"}},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Names(World().OverlapSphere(c.center, c.radius, c.mask, c.triggers)), c.expected);
    }
    // The second argument is half the box's size: 0.8 - 0.35 = 0.45 reaches past the face at 0.5.
    // Taken as a full size it would stop at 0.625 and miss.
    EXPECT_EQ(Names(Physics::OverlapBox({0.8f, 0, -3}, glm::vec3(0.35f))), std::vector<std::string>{"Cube"});
    // Here 0.75 - 0.2 = 0.55 stops short of the face. Turned 45 degrees about Z, as in the next
    // check, the edge reaches 0.2 * 1.414 = 0.283, to x = 0.467, and touches.
    EXPECT_EQ(Names(Physics::OverlapBox({0.75f, 0, -3}, glm::vec3(0.2f))), std::vector<std::string>{});
    EXPECT_EQ(Names(Physics::OverlapBox({0.75f, 0, -3}, glm::vec3(0.2f),
                                        glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)))),
              std::vector<std::string>{"Cube"})
        << "turned 45 degrees, the query box's edge reaches into the cube";

    e.FindObject("Cube")->SetActive(false);
    EXPECT_TRUE(World().OverlapSphere({0, 0, -3}, 0.1f).empty());
}

TEST_F(Queries, NonAllocatingOverlapsAnswerAsTheOthersIntoTheCallersBuffer) {
    Box("Cube", {0, 0, -3});
    Sphere("Ball", {3, 0, -3})->gameObject()->SetLayer(8);
    Box("Zone", {-3, 0, -3}, glm::vec3(1.0f), /*trigger*/ true);
    const auto collide = QueryTriggerInteraction::Collide, ignore = QueryTriggerInteraction::Ignore;
    // Eight places for the six colliders of this test, so the comparisons below are not cut short
    // by the buffer.
    std::array<Collider*, 8> buffer{};
    // Reads just the first n entries; those after them are not part of the answer and may come
    // from an earlier case.
    auto found = [&](int n) { return Names(std::vector<Collider*>(buffer.begin(), buffer.begin() + n)); };
    const OverlapCase cases[] = {
        {"inside a box", {0, 0, -3}, 0.1f, Physics::ALL_LAYERS, collide, {}},
        {"a sphere off the mask", {3, 0, -1.8f}, 0.75f, 1 << 0, collide, {}},
        {"a trigger, triggers ignored", {-3, 0, -3}, 0.2f, Physics::ALL_LAYERS, ignore, {}},
        {"everything", {0, 0, -3}, 20.0f, Physics::ALL_LAYERS, collide, {}},
        {"everything but triggers", {0, 0, -3}, 20.0f, Physics::ALL_LAYERS, ignore, {}},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = World().OverlapSphereNonAlloc(c.center, c.radius, buffer, c.mask, c.triggers);
        EXPECT_EQ(found(n), Names(World().OverlapSphere(c.center, c.radius, c.mask, c.triggers)));
        // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
        const int m = Physics::OverlapBoxNonAlloc(c.center, glm::vec3(c.radius), glm::quat(1, 0, 0, 0),
                                                  buffer, c.mask, c.triggers);
        EXPECT_EQ(found(m), Names(World().OverlapBox(c.center, glm::vec3(c.radius), glm::quat(1, 0, 0, 0),
                                                     c.mask, c.triggers)));
    }
    // A small buffer keeps the first colliders in registration order.
    std::array<Collider*, 2> two{};
    // The result is the number of colliders written, not the number that matched: six lie in this
    // sphere, two fit.
    ASSERT_EQ(World().OverlapSphereNonAlloc({0, 0, -3}, 20.0f, two), 2);
    EXPECT_EQ(two[0]->gameObject()->Name(), "Near");
    EXPECT_EQ(two[1]->gameObject()->Name(), "Middle");
    // An empty span is a valid buffer with room for nothing, so the answer is 0.
    EXPECT_EQ(World().OverlapSphereNonAlloc({0, 0, -3}, 20.0f, std::span<Collider*>{}), 0);
    EXPECT_EQ(World().OverlapSphereNonAlloc({0, 0, -3}, -1.0f, buffer), 0)
        << "a negative radius finds nothing";
}

}  // namespace

namespace {

// Uses a bare engine instead of the fixture, so nothing here has asked for a physics world before
// the static calls. Each must answer "nothing" without making one, which the null from FindSystem
// confirms at the end.
TEST(PhysicsQueries, StaticQueriesInARunWithoutPhysicsFindNothingAndCreateNoWorld) {
    engine::Engine e;
    engine::RaycastHit hit;
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, engine::Physics::ALL_LAYERS, hit));
    EXPECT_TRUE(engine::Physics::OverlapSphere({0, 0, 0}, 1).empty());
    EXPECT_EQ(e.FindSystem<engine::PhysicsWorld>(), nullptr);
}

}  // namespace
