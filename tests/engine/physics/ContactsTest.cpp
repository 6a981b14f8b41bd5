// Contact callbacks: order, payloads, who receives them, how they end, and what never pairs.
#include "PhysicsFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using physics_test::ContactRecorder;
using physics_test::Journal;
using physics_test::PhysicsFixture;

namespace {

// Moves boxes and spheres in and out of overlap one fixed step at a time and compares the
// callbacks they cause with an expected journal, whose lines read receiver, event, other side.
// Record puts a recorder on an object, Fixed runs steps, and Take hands over the lines gathered
// since the last Take, so each check covers just the steps or calls before it. Order matters in
// these comparisons: of the two sides of a pair, the collider registered first hears first, which
// makes the order of creation in a test part of its expectation.
class Contacts : public PhysicsFixture {};

// Keeps the remaining lines in order. The search covers the whole line, so an object with Stay in
// its name would lose its enters and exits too.
Journal WithoutStays(const Journal& j) {
    Journal out;
    for (const auto& line : j)
        if (line.find("Stay") == std::string::npos) out.push_back(line);
    return out;
}

TEST_F(Contacts, TriggerEntersStaysEveryStepAndExitsInOrder) {
    BoxCollider* gate = Box("Gate", {0, 0, 0}, glm::vec3(1.0f), /*trigger*/ true);
    SphereCollider* crate = Sphere("Crate", {-2, 0, 0}, 0.25f);
    // The gate has no body, so this one is what lets the two form a contact.
    Body(crate->gameObject(), /*kinematic*/ true);
    Record(gate->gameObject());
    Record(crate->gameObject());
    Fixed(2);
    EXPECT_TRUE(Take().empty());

    // The crate's edge is its x plus 0.25 and the gate's face is at -0.5: here the edge is at
    // -0.45, and at -0.76 below it is at -0.51.
    crate->transform()->SetPosition({-0.7f, 0, 0});  // 0.05 inside the gate
    Fixed();
    // Enter and the first stay fall in the same step, and both sides hear the enter before either
    // hears a stay.
    EXPECT_EQ(Take(), (Journal{"Gate TriggerEnter Crate", "Crate TriggerEnter Gate", "Gate TriggerStay Crate",
                               "Crate TriggerStay Gate"}));
    Fixed(2);
    EXPECT_EQ(Take(), (Journal{"Gate TriggerStay Crate", "Crate TriggerStay Gate", "Gate TriggerStay Crate",
                               "Crate TriggerStay Gate"}));

    // 0.01 outside: still within Bullet's contact-breaking distance, which must not count.
    crate->transform()->SetPosition({-0.76f, 0, 0});
    Fixed();
    EXPECT_EQ(Take(), (Journal{"Gate TriggerExit Crate", "Crate TriggerExit Gate"}));
    Fixed(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(World().ContactCount(), 0u);
}

TEST_F(Contacts, KinematicBodyMovedAtTheStepMeetsStaticTriggerAndStaticCollider) {
    Record(Box("Vehicle", {0, 0, 5}, {2, 1, 1}, /*trigger*/ true)->gameObject());
    Record(Box("Wall", {0, 0, -5})->gameObject());
    // Registered after the vehicle and the wall, so the cradle hears second in both pairs.
    BoxCollider* cradle = Box("Cradle", {0, 0, 0});
    Rigidbody* rb = Body(cradle->gameObject(), /*kinematic*/ true);
    Record(cradle->gameObject());

    // Slides 0.25 per step; its front face reaches the vehicle's back face (z 4.5) at z 4 (only
    // touching) and overlaps it at z 4.25.
    for (int i = 1; i <= 16; ++i) {
        rb->MovePosition({0, 0, 0.25f * i});
        EXPECT_FLOAT_EQ(cradle->transform()->Position().z, 0.25f * (i - 1))
            << "moves at the step, not at the call";
        Fixed();
        EXPECT_FLOAT_EQ(cradle->transform()->Position().z, 0.25f * i);
        EXPECT_TRUE(Take().empty()) << "no contact at z " << 0.25f * i;
    }
    rb->MovePosition({0, 0, 4.25f});
    Fixed();
    EXPECT_EQ(WithoutStays(Take()), (Journal{"Vehicle TriggerEnter Cradle", "Cradle TriggerEnter Vehicle"}));

    // One step from the vehicle into the wall (back face 0.2 inside the wall's front face).
    rb->MovePosition({0, 0, -4.2f});
    Fixed();
    // The exit from the old contact is delivered before the enter of the new one, though both come
    // from one step.
    EXPECT_EQ(Take(), (Journal{"Vehicle TriggerExit Cradle", "Cradle TriggerExit Vehicle",
                               "Wall CollisionEnter Cradle", "Cradle CollisionEnter Wall"}));
    const Collision& seen = cradle->GetComponent<ContactRecorder>()->lastEnter;
    ASSERT_NE(seen.collider, nullptr);
    EXPECT_EQ(seen.gameObject->Name(), "Wall");
    EXPECT_EQ(seen.rigidbody, nullptr);
    ASSERT_FALSE(seen.contacts.empty());
    for (const ContactPoint& p : seen.contacts) {
        EXPECT_NEAR(p.normal.z, 1.0f, 1e-4f) << "from the wall towards the cradle";
        EXPECT_NEAR(p.separation, -0.2f, 1e-3f);
        // The overlap runs from the cradle's back face at -4.7 to the wall's front face at -4.5;
        // the tolerance around the middle accepts a point on either face.
        EXPECT_NEAR(p.point.z, -4.6f, 0.11f);
    }
    // The cradle travels -8.45 along z in one step, so speed is negative, and the still wall's
    // velocity minus the cradle's comes out positive.
    const float speed = (-4.2f - 4.25f) / e.Time().fixedDeltaTime;
    EXPECT_NEAR(seen.relativeVelocity.z, -speed, 1e-2f) << "the wall's velocity minus the cradle's";
    // The wall gets the same contact seen from its side: the normal is reversed, and the body is
    // the cradle's where the cradle saw null.
    const Collision& wallSide = e.FindObject("Wall")->GetComponent<ContactRecorder>()->lastEnter;
    ASSERT_FALSE(wallSide.contacts.empty());
    EXPECT_NEAR(wallSide.contacts[0].normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(wallSide.rigidbody, rb);

    rb->MovePosition({0, 0, 0});
    Fixed();
    EXPECT_EQ(Take(), (Journal{"Wall CollisionExit Cradle", "Cradle CollisionExit Wall"}));
}

// One way to end a contact and what should be heard afterwards. The name is more than a label: its
// first words choose the action in the test body, so a new row must start with disable,
// deactivate, destroy now or, when deferred, destroy.
struct EndCase {
    const char* name;
    bool trigger;       // the pair is a trigger contact
    bool actOnMover;    // the action hits the moving body's side, else the static side
    bool deferred;      // takes effect at the end of the frame
    bool ownSideExits;  // the ended collider's own object still hears its exit
    // False for the destroyed objects, which cannot be switched on again.
    bool canComeBack;
};

// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the struct's raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class ContactEnd : public PhysicsFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ContactEnd, EndsContactsWithOneExitDeliveredAtOnce) {
    const EndCase& c = GetParam();
    BoxCollider* fixedSide = Box("Static", {0, 0, 0}, glm::vec3(1.0f), c.trigger);
    // The sphere reaches down to x 0.35, which is 0.15 inside the box's face at 0.5, so the pair
    // touches from the first step.
    SphereCollider* mover = Sphere("Mover", {0.6f, 0, 0}, 0.25f);
    Body(mover->gameObject(), /*kinematic*/ true);
    Record(fixedSide->gameObject());
    Record(mover->gameObject());
    Fixed();
    ASSERT_FALSE(Take().empty());

    Collider* ended = c.actOnMover ? static_cast<Collider*>(mover) : fixedSide;
    // Names are copied now because the collider may be gone once the action has run.
    const std::string endedName = ended->gameObject()->Name();
    const std::string otherName = c.actOnMover ? "Static" : "Mover";
    const std::string exitWord = c.trigger ? " TriggerExit " : " CollisionExit ";
    Ref<GameObject> endedObject(ended->gameObject());
    const std::string kind = c.name;
    // One action runs per row. A deferred destroy does not match the destroy now prefix, and an
    // immediate one is kept out of the last branch by its deferred flag.
    if (kind.rfind("disable", 0) == 0) ended->SetEnabled(false);
    if (kind.rfind("deactivate", 0) == 0) ended->gameObject()->SetActive(false);
    if (kind.rfind("destroy now", 0) == 0) e.DestroyImmediate(ended->gameObject());
    if (kind.rfind("destroy", 0) == 0 && c.deferred) engine::Destroy(ended->gameObject());
    // Immediate rows skip this step, so their exits must have been delivered inside the call that
    // ended the contact.
    if (c.deferred) {
        EXPECT_EQ(WithoutStays(Take()), Journal{}) << "nothing ends before the end of the frame";
        Fixed();
    }

    // The side that was left hears its exit in every row, and hears it first. Disabling the
    // mover's trigger contact gives "Static TriggerExit Mover" and then "Mover TriggerExit
    // Static"; deactivating the mover gives the first line alone.
    Journal expected{otherName + exitWord + endedName};
    if (c.ownSideExits) expected.push_back(endedName + exitWord + otherName);
    EXPECT_EQ(WithoutStays(Take()), expected);
    EXPECT_EQ(World().ContactCount(), 0u);
    Fixed(2);
    EXPECT_TRUE(Take().empty());

    if (c.canComeBack) {
        // A row switched off either the collider or its object; turning both on covers the two
        // cases.
        ended->SetEnabled(true);
        endedObject->SetActive(true);
        Fixed();
        const std::string enterWord = c.trigger ? " TriggerEnter " : " CollisionEnter ";
        // The collider that came back has the newer registration, so its side hears second.
        const std::string first = c.actOnMover ? "Static" : "Mover",
                          second = c.actOnMover ? "Mover" : "Static";
        EXPECT_EQ(WithoutStays(Take()), (Journal{first + enterWord + second, second + enterWord + first}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ContactEnd,
    ::testing::Values(EndCase{"disable the mover's collider", true, true, false, true, true},
                      EndCase{"disable the trigger", true, false, false, true, true},
                      EndCase{"disable the mover's collider (collision)", false, true, false, true, true},
                      EndCase{"deactivate the mover", true, true, false, false, true},
                      EndCase{"destroy now the mover", true, true, false, false, false},
                      EndCase{"destroy at the end of the frame the trigger", true, false, true, false,
                              false}),
    [](const ::testing::TestParamInfo<EndCase>& info) {
        // Test names may hold only letters, digits and underscores, so "disable the trigger"
        // becomes disable_the_trigger. Rows must still differ after this replacement.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Contacts, NothingPairsWithoutARigidBodyOrWithinOneBody) {
    Record(Box("TriggerA", {0, 0, 0}, glm::vec3(1.0f), true)->gameObject());
    // Overlaps TriggerA from x 0 to 0.5, yet neither has a body, so no contact forms.
    BoxCollider* wall = Box("Wall", {0.5f, 0, 0});
    Record(wall->gameObject());
    GameObject* cart = Object("Cart", {10, 0, 0});
    // A dynamic body would move if its parts pushed it, and without gravity it has no other reason
    // to move.
    Body(cart, /*kinematic*/ false)->useGravity = false;
    Record(Box("PartA", {10, 0, 0}, glm::vec3(1.0f), false, cart)->gameObject());
    // The two parts overlap by 0.5 but belong to the same body.
    Record(Box("PartB", {10.5f, 0, 0}, glm::vec3(1.0f), true, cart)->gameObject());
    Fixed(3);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(World().ContactCount(), 0u);
    EXPECT_FLOAT_EQ(cart->transform()->Position().x, 10.0f) << "its own parts do not push the body";

    // The pair was already in the broad phase; a body added later makes it a contact.
    Body(wall->gameObject(), /*kinematic*/ true);
    Fixed();
    EXPECT_EQ(WithoutStays(Take()), (Journal{"TriggerA TriggerEnter Wall", "Wall TriggerEnter TriggerA"}));
}

TEST_F(Contacts, IgnoredLayersNeverMeetAndChangesApplyAtTheNextStep) {
    BoxCollider* gate = Box("Gate", {0, 0, 0}, glm::vec3(1.0f), true);
    gate->gameObject()->SetLayer(8);
    SphereCollider* crate = Sphere("Crate", {0.5f, 0, 0}, 0.25f);
    crate->gameObject()->SetLayer(9);
    Body(crate->gameObject(), true);
    Record(gate->gameObject());

    // Set as 9, 8 and read back as 8, 9: the order of the two layers makes no difference.
    World().IgnoreLayerCollision(9, 8);
    EXPECT_TRUE(World().GetIgnoreLayerCollision(8, 9));
    EXPECT_FALSE(World().GetIgnoreLayerCollision(8, 8));
    Fixed(2);
    EXPECT_TRUE(Take().empty());

    World().IgnoreLayerCollision(8, 9, false);
    Fixed();
    EXPECT_EQ(WithoutStays(Take()), Journal{"Gate TriggerEnter Crate"});
    World().IgnoreLayerCollision(8, 9, true);
    EXPECT_TRUE(Take().empty()) << "takes effect at the next step";
    Fixed();
    // A pair that is already touching when its layers become ignored still gets its exit.
    EXPECT_EQ(Take(), Journal{"Gate TriggerExit Crate"});

    Log::SetConsoleEnabled(false);
    World().IgnoreLayerCollision(8, 32);
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Error, "between 0 and 31"));
}

TEST_F(Contacts, ReachBodyObjectAndDisabledComponentsWithTheOtherSidesBody) {
    GameObject* cart = Object("Cart", {0, 0, 0});
    Rigidbody* rb = Body(cart, /*kinematic*/ true);
    Record(cart);
    BoxCollider* plate = Box("Plate", {0, 0, 0}, glm::vec3(1.0f), false, cart);
    // The recorder is disabled, yet the first expected line below comes from it: disabling the
    // component does not stop its callbacks.
    Record(plate->gameObject())->SetEnabled(false);
    // The post starts at x 0.4 and the plate ends at 0.5, so they overlap by 0.1.
    ContactRecorder* post = Record(Box("Post", {0.9f, 0, 0})->gameObject());
    Fixed();
    // The plate's own object hears before the object holding the body. The post hears once, with
    // the plate as the other side and not the cart.
    EXPECT_EQ(Take(), (Journal{"Plate CollisionEnter Post", "Cart CollisionEnter Post",
                               "Post CollisionEnter Plate"}));
    EXPECT_EQ(post->lastEnter.rigidbody, rb);
    EXPECT_EQ(post->lastEnter.collider, plate);
    EXPECT_EQ(plate->AttachedRigidbody(), rb);
}

TEST_F(Contacts, StaysFollowTheAgeOfEachContactSoTheNewestComesLast) {
    // Two overlapping rooms; the one registered first is entered last.
    Record(Box("RoomB", {1, 0, 0}, {2, 1, 2}, true)->gameObject());
    // RoomA covers x -2 to 0 and RoomB 0 to 2, so the product at -1.5 is in RoomA alone, and at 0
    // it reaches 0.25 into each.
    Record(Box("RoomA", {-1, 0, 0}, {2, 1, 2}, true)->gameObject());
    BoxCollider* product = Box("Product", {-1.5f, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    Body(product->gameObject(), true);
    Fixed();
    EXPECT_EQ(Take(), (Journal{"RoomA TriggerEnter Product", "RoomA TriggerStay Product"}));
    product->transform()->SetPosition({0, 0, 0});  // now over both rooms
    Fixed();
    // Enters come before stays, and the stays then go from oldest contact to newest, whatever the
    // order of registration.
    EXPECT_EQ(Take(), (Journal{"RoomB TriggerEnter Product", "RoomA TriggerStay Product",
                               "RoomB TriggerStay Product"}));
    Fixed();
    EXPECT_EQ(Take(), (Journal{"RoomA TriggerStay Product", "RoomB TriggerStay Product"}));
}

TEST_F(Contacts, ACallbackThatEndsTheOtherSideBeforeItsEnterGivesThatSideNothing) {
    // Both endings run inside the gate's enter callback, when the pair exists but the crate has
    // not been told yet.
    const std::pair<const char*, std::function<void(engine::Engine&, Collider&)>> endings[] = {
        {"disable", [](engine::Engine&, Collider& other) { other.SetEnabled(false); }},
        {"destroy now",
         [](engine::Engine& engine, Collider& other) { engine.DestroyImmediate(other.gameObject()); }},
    };
    // Each round builds its pair 10 units further on, clear of what the previous round left
    // behind.
    float x = 0;
    for (const auto& [what, end] : endings) {
        SCOPED_TRACE(what);
        BoxCollider* gate = Box("Gate", {x, 0, 0}, glm::vec3(1.0f), true);  // registered first: hears first
        SphereCollider* crate = Sphere("Crate", {x + 0.5f, 0, 0}, 0.25f);
        Body(crate->gameObject(), true);
        Record(crate->gameObject());
        ContactRecorder* gateRecorder = Record(gate->gameObject());
        // The init capture copies the function; before C++20 a lambda cannot capture a structured
        // binding by its name alone.
        gateRecorder->onTriggerEnter = [this, end = end](Collider& other) { end(e, other); };
        Fixed();
        // The crate never heard its enter, so it hears no exit either; no stay follows.
        EXPECT_EQ(Take(), (Journal{"Gate TriggerEnter Crate", "Gate TriggerExit Crate"}));
        Fixed(2);
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(World().ContactCount(), 0u);
        x += 10;
    }
}

}  // namespace
