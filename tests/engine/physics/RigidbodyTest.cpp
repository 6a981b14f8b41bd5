// Rigid bodies: dynamics written back to transforms, forces, gravity switch, constraints,
// kinematic moves, and a dynamic body coming to rest on the ground with one collision.
#include "PhysicsFixture.h"

using namespace engine;
using physics_test::Journal;
using physics_test::PhysicsFixture;

namespace {

// Steps rigid bodies through the fixture's fixed steps and compares their velocities and
// transforms with simple mechanics. Settings, forces and kinematic targets are given between steps
// and take effect when Fixed runs, after which the results are read back from the bodies and their
// transforms. The later tests add contacts, recorded in a journal or seen as one body pushing
// another.
class Rigidbodies : public PhysicsFixture {};

TEST_F(Rigidbodies, DynamicBodiesFollowGravityForcesAndConstraints) {
    const float dt = e.Time().fixedDeltaTime;
    Rigidbody* falling = Body(Sphere("Falling", {0, 10, 0})->gameObject(), false);
    Rigidbody* floating = Body(Sphere("Floating", {5, 10, 0})->gameObject(), false);
    floating->useGravity = false;
    Rigidbody* pushed = Body(Object("Pushed", {10, 10, 0}), false);  // no collider at all
    pushed->useGravity = false;
    pushed->mass = 2.0f;
    Rigidbody* pinned = Body(Sphere("Pinned", {15, 10, 0})->gameObject(), false);
    pinned->constraints = FreezePositionY;
    // With no force along x, one unit per second for one second takes it from 15 to 16, while
    // gravity must not move the frozen y.
    pinned->velocity = {1, 0, 0};

    pushed->AddForce({4, 0, 0}, ForceMode::Impulse);  // 2 units/s on a 2 kg body
    Fixed(50);                                        // one second
    EXPECT_NEAR(falling->velocity.y, -9.81f, 0.05f);
    // The exact fall is 4.905. Updating velocity before position in 50 steps of 0.02 gives about
    // 5.003 instead, so the tolerance of 0.15 has to cover the step error.
    EXPECT_NEAR(falling->transform()->Position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(floating->transform()->Position(), glm::vec3(5, 10, 0));
    EXPECT_NEAR(pushed->velocity.x, 2.0f, 1e-4f);
    EXPECT_NEAR(pushed->transform()->Position().x, 12.0f, 1e-3f);
    EXPECT_NEAR(pinned->transform()->Position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(pinned->transform()->Position().x, 16.0f, 1e-3f);

    pushed->AddForce({0, 0, 100}, ForceMode::Force);  // over one step: dv = F / m * dt
    Fixed();
    // A Force acts for one step: 100 / 2 * 0.02 adds 1 unit per second, where an Impulse of that
    // size would add 50.
    EXPECT_NEAR(pushed->velocity.z, 100.0f / 2.0f * dt, 1e-4f);

    floating->transform()->SetPosition({5, 0, 0});  // a teleport by game code is kept
    Fixed();
    EXPECT_EQ(floating->transform()->Position(), glm::vec3(5, 0, 0));
}

TEST_F(Rigidbodies, KinematicBodiesMoveOnlyWhenToldAndAtTheStep) {
    Rigidbody* rb = Body(Box("Lift", {0, 0, 0})->gameObject(), true);
    Fixed(10);
    EXPECT_EQ(rb->transform()->Position(), glm::vec3(0.0f)) << "no gravity on kinematic bodies";
    rb->MovePosition({0, 2, 0});
    rb->MoveRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // MovePosition and MoveRotation only store a target; the pose still reads as before until the
    // next fixed step applies it.
    EXPECT_EQ(rb->Position(), glm::vec3(0.0f));
    Fixed();
    EXPECT_EQ(rb->Position(), glm::vec3(0, 2, 0));
    EXPECT_NEAR(rb->transform()->EulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(Rigidbodies, DroppedBodiesComeToRestOnTheGroundWithOneCollisionEach) {
    // The box is centred at -0.5 and 1 high, so its top is at y = 0 and unit-sized bodies rest
    // with their centres at 0.5.
    Record(Box("Ground", {0, -0.5f, 0}, {10, 1, 10})->gameObject());
    BoxCollider* crate = Box("Crate", {0, 2, 0});
    Body(crate->gameObject(), false);
    Record(crate->gameObject());
    SphereCollider* ball = Sphere("Ball", {3, 1, 0});
    Body(ball->gameObject(), false);
    Fixed(150);
    EXPECT_NEAR(crate->transform()->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate->transform()->Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.02f);
    // The ball has 0.5 to fall and the crate 1.5, hence the ball's entry first. The ball has no
    // recorder, so its own side of the collision is missing from the journal.
    EXPECT_EQ(Take(), (Journal{"Ground CollisionEnter Ball", "Ground CollisionEnter Crate",
                               "Crate CollisionEnter Ground"}))
        << "resting contacts do not flicker";
    const Collision& c = crate->GetComponent<physics_test::ContactRecorder>()->lastEnter;
    EXPECT_GT(c.relativeVelocity.y, 4.0f) << "it hit the ground at about 6 units/s";
}

TEST_F(Rigidbodies, AKinematicBodyPushesADynamicOne) {
    Rigidbody* pusher = Body(Box("Pusher", {-2, 0, 0})->gameObject(), true);
    Rigidbody* crate = Body(Box("Crate", {0, 0, 0})->gameObject(), false);
    crate->useGravity = false;
    for (int i = 1; i <= 40; ++i) {
        // Forty steps of 0.05 carry the pusher from -2 to 0. It meets the crate about halfway, at
        // x = -1, where the two unit boxes touch.
        pusher->MovePosition({-2.0f + 0.05f * i, 0, 0});
        Fixed();
    }
    EXPECT_GT(crate->transform()->Position().x, 0.5f);
    // Touching unit boxes have centres 1 apart; 0.9 leaves room for a slight overlap while
    // pushing.
    EXPECT_GT(crate->transform()->Position().x - pusher->Position().x, 0.9f) << "pushed, not passed through";
}

}  // namespace
