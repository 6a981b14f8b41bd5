// What the fixed step picks up without being told: moves through parents, moves undone before
// the step, field and layer changes of colliders that stay still, bodies joining and leaving
// above a collider, colliders ended from inside callbacks, and kinematic bodies moved while
// nothing was simulated.
#include <functional>

#include "PhysicsFixture.h"

using namespace engine;
using physics_test::Journal;
using physics_test::PhysicsFixture;

namespace {

// Changes transforms, fields, layers and bodies between fixed steps, then compares the journal of
// callbacks, or the bodies' positions, with what the next step should make of them. Most contact
// tests share a pattern: place shapes a known distance apart, step, empty the journal with Take,
// make one change, step and read again. Emptying matters, since entries left over would show up in
// the next comparison. Kinematic bodies are used where only contacts count, as they stay where
// they are put; dynamic ones appear where the simulation itself must react.
class StepSync : public PhysicsFixture {};

// Matches on the text of the whole line, so no object in these tests may have "Stay" in its name.
Journal WithoutStays(const Journal& j) {
    Journal out;
    for (const auto& line : j)
        if (line.find("Stay") == std::string::npos) out.push_back(line);
    return out;
}

// Runs code from the trigger callbacks of its object (after a recorder added before it).
class Hooks : public Component {
public:
    // Either may be empty, in which case the event is ignored.
    std::function<void(Collider&)> onStay, onExit;
    void OnTriggerStay(Collider& other) override {
        if (onStay) onStay(other);
    }
    void OnTriggerExit(Collider& other) override {
        if (onExit) onExit(other);
    }
};

struct ParentMove {
    const char* name;
    bool moveTheTrigger;  // else the body's side moves
    int depth;            // how far above the collider the moved transform is
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside ParentMove.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const ParentMove& c, std::ostream* os) {
    *os << c.name;
}

class MovedThroughParents : public PhysicsFixture, public ::testing::WithParamInterface<ParentMove> {};

TEST_P(MovedThroughParents, CollidersFollowTheirParentsTransforms) {
    const ParentMove& c = GetParam();
    // Each collider sits at the bottom of a chain of plain objects; only the top one moves.
    auto chain = [&](const std::string& name, glm::vec3 at) {
        // Positions are given in world space, so every object of a chain gets the same one
        // whatever its parent. Were they local, the offsets of the crate's chain would add up.
        GameObject* top = Object(name + "Top", at);
        GameObject* parent = top;
        // With depth 1 no link is added and the collider hangs directly under the top; depth 3
        // puts two links between them.
        for (int i = 1; i < c.depth; ++i) parent = Object(name + "Link", at, parent);
        return std::make_pair(top, parent);
    };
    auto [gateTop, gateParent] = chain("Gate", {0, 0, 0});
    auto [crateTop, crateParent] = chain("Crate", {-3, 0, 0});
    BoxCollider* gate = Box("Gate", {0, 0, 0}, glm::vec3(1.0f), /*trigger*/ true, gateParent);
    Sphere("Crate", {-3, 0, 0}, 0.25f, false, crateParent);
    Body(crateTop, /*kinematic*/ true);
    Record(gate->gameObject());
    // The gate's face is at x -0.5 and the crate ends at -2.75, so nothing may be reported yet.
    Fixed(2);
    EXPECT_TRUE(Take().empty());

    GameObject* moved = c.moveTheTrigger ? gateTop : crateTop;
    const glm::vec3 away = moved->transform()->Position();
    // Both moves leave the centres 0.6 apart, the gate at -2.4 against -3 or the crate at -0.6
    // against 0. Half size 0.5 plus radius 0.25 is 0.75, so they overlap by 0.15.
    const glm::vec3 into = c.moveTheTrigger ? glm::vec3(-2.4f, 0, 0) : glm::vec3(-0.6f, 0, 0);
    moved->transform()->SetPosition(into);
    Fixed();
    // A trigger's first stay comes in the same step as its enter. The step that ends the contact
    // reports the exit alone.
    EXPECT_EQ(Take(), (Journal{"Gate TriggerEnter Crate", "Gate TriggerStay Crate"}));
    Fixed();
    EXPECT_EQ(Take(), Journal{"Gate TriggerStay Crate"});
    moved->transform()->SetPosition(away);
    Fixed();
    EXPECT_EQ(Take(), Journal{"Gate TriggerExit Crate"});
    EXPECT_EQ(World().ContactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Physics, MovedThroughParents,
                         ::testing::Values(ParentMove{"the body's own object", false, 1},
                                           ParentMove{"the body above the collider", false, 2},
                                           ParentMove{"the static trigger's parent", true, 2},
                                           ParentMove{"the static trigger's grandparent", true, 3}),
                         [](const ::testing::TestParamInfo<ParentMove>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so other characters become '_', as in
                             // "the_body_s_own_object". Names must still differ after that.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// One crate touches the gate and one does not, and each is moved to the opposite state and back.
// Contacts have to be judged from the pose at the step; reacting to every SetPosition would give
// false exits and enters.
TEST_F(StepSync, AMoveUndoneBeforeTheStepChangesNothing) {
    Record(Box("Gate", {0, 0, 0}, glm::vec3(1.0f), /*trigger*/ true)->gameObject());
    SphereCollider* inside = Sphere("Inside", {-0.6f, 0, 0}, 0.25f);
    Body(inside->gameObject(), true);
    SphereCollider* outside = Sphere("Outside", {3, 0, 0}, 0.25f);
    Body(outside->gameObject(), true);
    Fixed();
    EXPECT_EQ(Take(), (Journal{"Gate TriggerEnter Inside", "Gate TriggerStay Inside"}));

    for (int i = 0; i < 3; ++i) {
        inside->transform()->SetPosition({40, 0, 0});  // away and back
        inside->transform()->SetPosition({-0.6f, 0, 0});
        outside->transform()->SetPosition({0, 0, 0});  // in and out again
        outside->transform()->SetPosition({3, 0, 0});
        Fixed();
        EXPECT_EQ(Take(), Journal{"Gate TriggerStay Inside"}) << "step " << i;
    }
    // Outside is found once at x 3, and Inside's detour to x 40 has left nothing there.
    EXPECT_EQ(World().OverlapSphere({3, 0, 0}, 0.1f).size(), 1u) << "queries see it where it is";
    EXPECT_TRUE(World().OverlapSphere({40, 0, 0}, 1.0f).empty());
}

// The changes build on each other: each row starts from the state the previous one left, so rows
// cannot be reordered or dropped alone. The crate's near side stays at x 0.75 and only the gate's
// reach changes.
TEST_F(StepSync, FieldAndLayerChangesOfAStillColliderApplyAtTheNextStep) {
    BoxCollider* gate = Box("Gate", {0, 0, 0}, glm::vec3(1.0f), /*trigger*/ true);
    Record(gate->gameObject());
    SphereCollider* crate = Sphere("Crate", {1, 0, 0}, 0.25f);  // 0.25 clear of the gate
    Body(crate->gameObject(), true);
    Fixed(2);
    EXPECT_TRUE(Take().empty());

    struct Change {
        const char* what;
        std::function<void()> apply;
        Journal expected;
    };
    // Size 2 moves the gate's face from 0.5 to 1.0, past the crate's side at 0.75. Switching
    // isTrigger while they touch ends the trigger contact before the collision begins.
    const Change changes[] = {
        {"grown",
         [&] {
             gate->size = {2, 1, 1};
         },
         {"Gate TriggerEnter Crate"}},
        {"made solid",
         [&] { gate->isTrigger = false; },
         {"Gate TriggerExit Crate", "Gate CollisionEnter Crate"}},
        {"centre moved off",
         [&] {
             // With half size 1 the gate now ends at x 0, clear of the crate.
             gate->center = {-1, 0, 0};
         },
         {"Gate CollisionExit Crate"}},
        {"centre moved back",
         [&] {
             gate->center = {0, 0, 0};
         },
         {"Gate CollisionEnter Crate"}},
        {"layer ignored",
         [&] {
             // The crate is on layer 0. This rule is never lifted, and the fence below depends on
             // it.
             World().IgnoreLayerCollision(8, 0);
             gate->gameObject()->SetLayer(8);
         },
         {"Gate CollisionExit Crate"}},
        {"layer back", [&] { gate->gameObject()->SetLayer(0); }, {"Gate CollisionEnter Crate"}},
        {"shrunk",
         [&] {
             gate->size = {1, 1, 1};
         },
         {"Gate CollisionExit Crate"}},
        {"scaled",
         [&] {
             // The size field stays 1, so the reach of 1.0 comes from the scale alone.
             gate->transform()->SetLocalScale({2, 1, 1});
         },
         {"Gate CollisionEnter Crate"}},
        {"scaled back",
         [&] {
             gate->transform()->SetLocalScale({1, 1, 1});
         },
         {"Gate CollisionExit Crate"}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        EXPECT_TRUE(Take().empty()) << "nothing before the step";
        Fixed();
        EXPECT_EQ(WithoutStays(Take()), c.expected);
        // A second step without a change makes sure the event is not reported again.
        Fixed();
        EXPECT_TRUE(WithoutStays(Take()).empty());
    }

    // A collider that joined on an ignored layer meets once its object leaves that layer.
    GameObject* fence = Object("Fence", {1.5f, 0, 0});
    // The layer is set before the collider is added, so no step sees the fence on a layer that
    // meets the crate. Its face at x 1.0 is already 0.25 inside the crate, which ends at 1.25;
    // only the layer rule keeps them apart.
    fence->SetLayer(8);
    fence->AddComponent<BoxCollider>();
    Record(fence);
    Fixed();
    EXPECT_TRUE(Take().empty());
    fence->SetLayer(1);
    Fixed();
    EXPECT_EQ(Take(), Journal{"Fence CollisionEnter Crate"});
}

// Post and plate overlap from the start: the plate begins at x 0.35 and the post ends at 0.5. Each
// enter and exit is therefore caused by the body's coming and going, not by movement.
TEST_F(StepSync, ABodyJoiningOrLeavingAboveAColliderMakesOrEndsItsContacts) {
    Record(Box("Post", {0, 0, 0})->gameObject());
    GameObject* cart = Object("Cart", {0.6f, 0, 0});
    BoxCollider* plate = Box("Plate", {0.6f, 0, 0}, glm::vec3(0.5f), false, cart);
    Fixed();
    EXPECT_TRUE(Take().empty()) << "two static colliders never meet";

    // The body is added to the parent, yet the plate below it must become part of it without being
    // touched itself.
    Rigidbody* rb = Body(cart, /*kinematic*/ true);
    Fixed();
    EXPECT_EQ(Take(), Journal{"Post CollisionEnter Plate"});
    rb->SetEnabled(false);
    Fixed();
    EXPECT_EQ(Take(), Journal{"Post CollisionExit Plate"});
    rb->SetEnabled(true);
    Fixed();
    EXPECT_EQ(Take(), Journal{"Post CollisionEnter Plate"});
    plate->transform()->SetParent(nullptr);  // out from under the body: static again
    Fixed();
    EXPECT_EQ(Take(), Journal{"Post CollisionExit Plate"});
    plate->transform()->SetParent(cart->transform());
    Fixed();
    EXPECT_EQ(Take(), Journal{"Post CollisionEnter Plate"});
    EXPECT_EQ(plate->AttachedRigidbody(), rb);
    // The exit is read without a step in between: destroying the object has to deliver it at once,
    // and the steps that follow must not repeat it.
    e.DestroyImmediate(cart);
    EXPECT_EQ(Take(), Journal{"Post CollisionExit Plate"});
    Fixed(2);
    EXPECT_TRUE(Take().empty());
}

TEST_F(StepSync, CollidersEndedFromInsideCallbacksExitExactlyOnce) {
    BoxCollider* gate = Box("Gate", {0, 0, 0}, {4, 1, 1}, /*trigger*/ true);
    Record(gate->gameObject());
    auto* hooks = gate->gameObject()->AddComponent<Hooks>();
    SphereCollider* crates[3];
    for (int i = 0; i < 3; ++i) {
        // The crates sit at x -1, 0 and 1, all within the gate, which spans -2 to 2.
        crates[i] = Sphere("Crate" + std::to_string(i), {-1.0f + i, 0, 0}, 0.25f);
        Body(crates[i]->gameObject(), true);
    }
    Fixed();
    EXPECT_EQ(WithoutStays(Take()),
              (Journal{"Gate TriggerEnter Crate0", "Gate TriggerEnter Crate1", "Gate TriggerEnter Crate2"}));

    // The gate's stay with crate 0 destroys it; the exit of crate 1 (disabled from there too)
    // disables crate 2 while crate 1's exit is being delivered.
    hooks->onStay = [&](Collider& other) {
        if (other.gameObject()->Name() != "Crate0") return;
        // other is destroyed here, so nothing after this line may use it.
        e.DestroyImmediate(other.gameObject());
        crates[1]->SetEnabled(false);
    };
    hooks->onExit = [&](Collider& other) {
        if (other.gameObject()->Name() == "Crate1") crates[2]->SetEnabled(false);
    };
    Fixed();
    // Crates 1 and 2 get no stay, as their contacts end while crate 0's is still being handled.
    // The loop that delivers callbacks must therefore cope with contacts that vanish under it, and
    // each of them still gets one exit.
    EXPECT_EQ(Take(), (Journal{"Gate TriggerStay Crate0", "Gate TriggerExit Crate0",
                               "Gate TriggerExit Crate1", "Gate TriggerExit Crate2"}));
    EXPECT_EQ(World().ContactCount(), 0u);
    // The hooks hold references to this test's locals. Crate 1 touches the gate again at the end,
    // and its exit during the engine's teardown would otherwise call a hook whose locals are gone.
    hooks->onStay = nullptr;
    hooks->onExit = nullptr;
    Fixed(2);
    EXPECT_TRUE(Take().empty());
    crates[1]->SetEnabled(true);
    Fixed();
    EXPECT_EQ(Take(), (Journal{"Gate TriggerEnter Crate1", "Gate TriggerStay Crate1"}));
}

TEST_F(StepSync, CollisionsEnteringInOneStepEachCarryTheirOwnPoints) {
    GameObject* cradle = Box("Cradle", {0, 0, 0})->gameObject();
    Body(cradle, true);
    auto* left = Record(Box("Left", {-0.9f, 0, 0})->gameObject());   // 0.1 into the cradle
    auto* right = Record(Box("Right", {0.8f, 0, 0})->gameObject());  // 0.2 into it
    Fixed();
    EXPECT_EQ(Take(), (Journal{"Left CollisionEnter Cradle", "Right CollisionEnter Cradle"}));
    // The normal points from the other object towards the receiver, so the left wall sees -1 and
    // the right one +1. A negative separation is the depth of overlap. The depths differ on
    // purpose: if the collisions shared their points, one wall would show the other's numbers.
    const struct {
        physics_test::ContactRecorder* wall;
        float normalX, separation;
    } expected[] = {{left, -1.0f, -0.1f}, {right, 1.0f, -0.2f}};
    for (const auto& x : expected) {
        SCOPED_TRACE(x.wall->gameObject()->Name());
        const Collision& c = x.wall->lastEnter;
        EXPECT_EQ(c.gameObject, cradle);
        ASSERT_FALSE(c.contacts.empty());
        for (const ContactPoint& p : c.contacts) {
            EXPECT_NEAR(p.normal.x, x.normalX, 1e-4f);
            EXPECT_NEAR(p.separation, x.separation, 1e-3f);
        }
    }
}

TEST_F(StepSync, AKinematicBodyMovedWhileNothingWasSimulatedPushesFromWhereItIs) {
    // The pusher's blade is a child collider; both the body and the blade move while no dynamic
    // body exists, so nothing is simulated.
    GameObject* pusher = Object("Pusher", {-10, 0, 0});
    Rigidbody* rb = Body(pusher, /*kinematic*/ true);
    BoxCollider* blade = Box("Blade", {-10, 0, 0}, glm::vec3(1.0f), false, pusher);
    // Ten steps of 1 bring the body from x -10 to 0.
    for (int i = 1; i <= 10; ++i) {
        rb->MovePosition({-10.0f + i, 0, 0});
        Fixed();
    }
    // The body is at the origin now, so the blade's world position becomes (0, 0, 3).
    blade->transform()->SetLocalPosition({0, 0, 3});
    Fixed();
    ASSERT_FLOAT_EQ(pusher->transform()->Position().x, 0.0f);

    auto crateAt = [&](const std::string& name, glm::vec3 at) {
        Rigidbody* crate = Body(Box(name, at)->gameObject(), /*kinematic*/ false);
        crate->useGravity = false;
        return crate;
    };
    // The crate's near face is at 0.55 and the blade's at 0.5, a gap of 0.05. The other two crates
    // stand where a stale body pose or a stale blade offset would hit them; the blade's true path,
    // z 2.5 to 3.5, misses both.
    Rigidbody* ahead = crateAt("Ahead", {1.05f, 0, 3});        // just ahead of the blade
    Rigidbody* behind = crateAt("Behind", {-10, 0, 0});        // where the pusher started
    Rigidbody* offBlade = crateAt("OffBlade", {1.05f, 0, 0});  // where the blade was
    // The body ends at x 1 and the blade's face at 1.5, so the crate ahead should end near 2. The
    // checks below allow for some overlap.
    for (int i = 1; i <= 20; ++i) {
        rb->MovePosition({0.05f * i, 0, 0});
        Fixed();
    }
    EXPECT_GT(ahead->Position().x, 1.5f) << "pushed by the blade where it is now";
    EXPECT_GT(ahead->Position().x - rb->Position().x, 0.9f);
    EXPECT_NEAR(behind->Position().x, -10.0f, 1e-4f);
    EXPECT_NEAR(offBlade->Position().x, 1.05f, 1e-4f);
}

TEST_F(StepSync, ALayerChangeAQuerySawFirstStillReachesTheSimulation) {
    BoxCollider* ground = Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    // Starts 0.1 above its resting height, so it settles within the first 30 steps.
    SphereCollider* ball = Sphere("Ball", {0, 0.6f, 0}, 0.5f);
    Body(ball->gameObject(), /*kinematic*/ false);
    Fixed(30);
    EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.05f) << "resting on the ground";
    World().IgnoreLayerCollision(8, 0);
    ground->gameObject()->SetLayer(8);
    // The query comes between the layer change and the step on purpose. If it took in the new
    // layer and marked the collider as up to date, the step would miss the change and the ball
    // would go on resting.
    EXPECT_EQ(World().OverlapSphere({0, -0.5f, 0}, 0.1f, 1 << 8).size(), 1u)
        << "the query reads the new layer";
    Fixed(30);
    EXPECT_LT(ball->transform()->Position().y, 0.0f) << "falls through the ground it now ignores";
}

TEST_F(StepSync, AKinematicBodyTurnedBackPushesWithItsPresentPose) {
    // A bar along z at first; turned back to lie along x it reaches into the crate.
    BoxCollider* bar = Box("Bar", {0, 0, 0}, {4, 0.2f, 0.2f});
    // Turned 90 degrees about y, the bar reaches only 0.1 along x, far from the crate, which
    // starts at 1.25.
    bar->transform()->SetRotation(Transform::EulerToQuat({0, 90, 0}));
    Rigidbody* rb = Body(bar->gameObject(), /*kinematic*/ true);
    Rigidbody* crate = Body(Box("Crate", {1.5f, 0, 0}, glm::vec3(0.5f))->gameObject(), false);
    crate->useGravity = false;
    Fixed(3);
    EXPECT_NEAR(crate->Position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(crate->Position().y, 0.0f, 1e-4f);
    // Without rotation the bar reaches x 2 and runs through the crate, which spans 1.25 to 1.75.
    rb->MoveRotation(glm::quat(1, 0, 0, 0));
    Fixed(5);
    // The distance is measured in any direction, because the shortest way out is sideways: 0.1 +
    // 0.25 = 0.35 along y or z against 0.75 along x.
    EXPECT_GT(glm::length(crate->Position() - glm::vec3(1.5f, 0, 0)), 0.05f) << "pushed out of the bar";
}

TEST_F(StepSync, MovesGivenBeforeABodyJoinsApplyAtItsFirstStep) {
    GameObject* crate = Object("Crate", {0, 0, 0});
    Rigidbody* rb = Body(crate, /*kinematic*/ true);
    rb->SetEnabled(false);
    // The body is disabled when it gets these targets, so they have to be kept until it joins.
    // They are not given again after it is enabled, and one step must apply both.
    rb->MovePosition({2, 0, 0});
    rb->MoveRotation(Transform::EulerToQuat({0, 90, 0}));
    Fixed();
    EXPECT_FLOAT_EQ(crate->transform()->Position().x, 0.0f) << "not while it is out of the world";
    rb->SetEnabled(true);
    Fixed();
    EXPECT_FLOAT_EQ(crate->transform()->Position().x, 2.0f);
    EXPECT_NEAR(crate->transform()->EulerAngles().y, 90.0f, 1e-3f);
}

}  // namespace
