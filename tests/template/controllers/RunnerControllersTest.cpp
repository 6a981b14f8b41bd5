// Runner controllers: the simple runner's lane, input clamp, turning and forward movement in both
// update methods and spaces; the locomotion runner's steering value, its return to straight, and
// its lane and turn limits.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "support/GameTestFixture.h"
#include "support/VectorExpect.h"
#include "template/controllers/LocomotionRunnerController.h"
#include "template/controllers/SimpleRunnerController.h"
#include "template/managers/GameController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Controllers::LocomotionRunnerController;
using TamberTemplate::Controllers::SimpleRunnerController;
using TamberTemplate::Managers::GameController;

// Drives the two runner controllers with injected touches and fixed frames of 1/60 second, then
// compares positions, angles and steering values with numbers worked out by hand. The fixture owns
// the game controller, with touch input on the same object, and Drag and Lift play one finger. A
// simple runner turns finger pixels into sideways units, while the locomotion runner turns them
// into a steering value from 0 to 1 that is also written to an animator. Runners are created
// before Run, because its first step is their first frame and has to precede StartGame.
constexpr float DT = 1.0f / 60.0f;

class RunnerControllersTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        _game = Make<GameController>("game", [](GameController& g) { g.autoStart = false; });
        _game->gameObject()->AddComponent<engine::TouchInput>();
    }
    engine::InputSystem& Input() { return E().GetSystem<engine::InputSystem>(); }
    // Call this after the runner exists: the step gives it a first frame before the run begins.
    void Run() {
        E().Step(DT);  // the controllers' first frame
        _game->StartGame();
    }
    // A finger pressed at x, then moved to each of `xs`, a frame each.
    void Drag(float x, std::initializer_list<float> xs) {
        Input().InjectPress(0, {x, 500});
        E().Step(DT);
        for (float to : xs) {
            Input().InjectMove(0, {to, 500});
            E().Step(DT);
        }
    }
    // The release takes a frame of its own, which tests that count frames after a lift have to
    // include.
    void Lift() {
        Input().InjectRelease(0);
        E().Step(DT);
    }
    SimpleRunnerController* MakeRunner(const std::function<void(SimpleRunnerController&)>& setup = {}) {
        return Make<SimpleRunnerController>("runner", [&](SimpleRunnerController& r) {
            // Forward speed is zeroed before the caller's setup runs, so a test sees only sideways
            // movement unless its setup sets a speed again.
            r.movementSpeed = 0.0f;
            if (setup) setup(r);
        });
    }
    GameController* _game = nullptr;
};

TEST_F(RunnerControllersTest, TheLaneHoldsHoweverFarTheFingerGoesAndAPushAtTheEdgeTurnsNoFurther) {
    SimpleRunnerController* r = MakeRunner([](SimpleRunnerController& r) {
        r.movementRange = 2.0f;
        r.sensitivity = 1.0f;
        r.rotationSensitivity = 30.0f;
        r.maxRotationAngle = 70.0f;
    });
    Run();
    // 3000 pixels to the right in 30 frames: 50 units of aim, one unit of lane.
    Drag(500, {600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500});
    // movementRange is the full width of the lane, centred on the starting x of 0, so a range of 2
    // puts the edges at -1 and 1.
    EXPECT_FLOAT_EQ(r->transform()->Position().x, 1.0f);
    const float atEdge = r->currentRotationAngle;
    Drag(1500, {1600, 1700, 1800});
    EXPECT_FLOAT_EQ(r->transform()->Position().x, 1.0f);
    EXPECT_FLOAT_EQ(r->currentRotationAngle, atEdge)
        << "pushing against the edge moves nothing, so it turns nothing";
    // Without the lift, the finger would still be down at 1800 when the next drag presses at 500.
    Lift();
    Drag(500, {-2500, -5500});
    EXPECT_FLOAT_EQ(r->transform()->Position().x, -1.0f);
    // Only the bound is checked here: the angle may stop short of maxRotationAngle, because a push
    // that the lane edge absorbs adds no turn.
    EXPECT_GE(r->currentRotationAngle, -70.0f);
}

TEST_F(RunnerControllersTest, AFlickIsClampedToTheLargestInputOfAFrame) {
    struct Case {
        bool clamp;
        float flick;     // pixels in one frame
        float expected;  // units moved sideways
    };
    // Sideways movement is pixels times the frame time. A flick of 300 clamped to 100 gives 100 /
    // 60 = 1.67 units, and unclamped it gives 300 / 60 = 5. The clamp keeps the sign, so -300
    // becomes -100. The lane of 100 reaches 50 to each side, so its edge never cuts a result
    // short.
    for (const Case& c : {Case{true, 300, 100 * DT}, Case{true, 100, 100 * DT},
                          Case{true, -300, -100 * DT}, Case{false, 300, 300 * DT}}) {
        // Each case starts on a new engine, and SetUp is called again by hand because _game would
        // otherwise still point at the previous case's controller.
        StartEngine();
        SetUp();
        SimpleRunnerController* r = MakeRunner([&](SimpleRunnerController& r) {
            r.movementRange = 100.0f;
            r.clampMaxInput = c.clamp;
            r.maxInputDistance = 100.0f;
        });
        Run();
        Drag(500, {500 + c.flick});
        EXPECT_NEAR(r->transform()->Position().x, c.expected, 1e-4f)
            << c.flick << (c.clamp ? " clamped" : "");
    }
}

TEST_F(RunnerControllersTest, TurningFollowsThePushAndReturnsOnlyWhenRotationIsOn) {
    for (const auto method : {SimpleRunnerController::RotationMethods::Rotate,
                              SimpleRunnerController::RotationMethods::Disabled}) {
        StartEngine();
        SetUp();
        SimpleRunnerController* r = MakeRunner([&](SimpleRunnerController& r) {
            r.movementRange = 100.0f;
            r.rotationMethod = method;
            r.rotationSensitivity = 600.0f;
            r.rotationDeceleration = 30.0f;
            r.maxRotationAngle = 20.0f;
        });
        Run();
        Drag(500, {560, 620, 680, 740, 800, 860, 920, 980});
        const bool rotates = method == SimpleRunnerController::RotationMethods::Rotate;
        const float pushed = r->currentRotationAngle;
        // The angle builds up under both methods; Disabled only keeps it from reaching the
        // transform.
        EXPECT_GT(pushed, 0.0f);
        EXPECT_LE(pushed, 20.0f);
        if (rotates) {
            // Turned to the right about its own up axis (yaw towards +x).
            EXPECT_GT(r->transform()->Forward().x, 0.05f);
        } else {
            test_support::ExpectNear(r->transform()->Forward(), glm::vec3(0, 0, 1), 1e-6f);
        }
        Lift();
        E().StepFrames(30, DT);
        if (rotates) {
            // The lift frame and the 30 after it make 31 frames of 30 / 60 = 0.5 degrees, 15.5 in
            // all: an angle of 20 would end at 4.5. The return stops at 0, and the tolerance
            // allows about one frame's step.
            EXPECT_NEAR(r->currentRotationAngle, std::max(0.0f, pushed - 30.0f * 31 * DT), 0.6f);
        } else {
            EXPECT_FLOAT_EQ(r->currentRotationAngle, pushed) << "without rotation the angle never returns";
        }
    }
}

TEST_F(RunnerControllersTest, ForwardOnlyDuringARunAndNotWhilePausedInEitherUpdateMethod) {
    for (const auto method :
         {SimpleRunnerController::UpdateMethods::Transform, SimpleRunnerController::UpdateMethods::Physic}) {
        StartEngine();
        SetUp();
        SimpleRunnerController* r = MakeRunner([&](SimpleRunnerController& r) {
            r.movementSpeed = 3.0f;
            r.movementRange = 100.0f;
            r.updateMethod = method;
            // The Physic method moves the runner through a body, so the body has to be there
            // before the first frame. Being kinematic, it is not pulled by gravity and goes only
            // where the controller moves it.
            if (method == SimpleRunnerController::UpdateMethods::Physic)
                r.gameObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
        });
        E().StepFrames(30, DT);
        EXPECT_FLOAT_EQ(r->transform()->Position().z, 0.0f) << "no run, no movement";
        _game->StartGame();
        E().StepFrames(60, DT);  // one second
        // The tolerance covers one frame of travel, 3 / 60 = 0.05, since a body's last move may
        // not have reached the transform yet.
        EXPECT_NEAR(r->transform()->Position().z, 3.0f, 0.07f)
            << "movementSpeed units per second at 60 frames a second";
        // A finger move and the forward move of the same step both count (a body's moves reach
        // the transform at the next fixed step).
        Drag(500, {560});
        E().StepFrames(2, DT);
        EXPECT_NEAR(r->transform()->Position().x, 1.0f, 0.02f);
        r->Pause();
        const float z = r->transform()->Position().z;
        // The finger was never lifted and still rests at 560, so pressing there again causes no
        // jump. The 60 pixels that follow add 60 / 60 = 1 unit, taking x from 1 to 2.
        Drag(560, {620});
        E().StepFrames(5, DT);
        EXPECT_NEAR(r->transform()->Position().z, z, 0.07f);
        EXPECT_NEAR(r->transform()->Position().x, 2.0f, 0.02f) << "steering goes on while paused";
        r->Continue();
        E().StepFrames(20, DT);
        // Twenty frames at 3 units per second make 1 unit; the bound of 0.8 leaves room for a few
        // frames of delay.
        EXPECT_GT(r->transform()->Position().z, z + 0.8f);
    }
}

TEST_F(RunnerControllersTest, SelfSpaceRunsAlongTheCreationForwardAndSteersAcrossIt) {
    SimpleRunnerController* r = Make<SimpleRunnerController>("runner", [](SimpleRunnerController& r) {
        // The rotation is set inside the setup callback so that it is already the heading the
        // runner is created with.
        r.transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // facing +x
        r.movementSpace = engine::Space::Self;
        r.movementSpeed = 2.0f;
        r.movementRange = 100.0f;
    });
    test_support::ExpectNear(r->Forward(), glm::vec3(1, 0, 0), 1e-5f);
    // Facing +x, the runner has -z on its right, so the drag to the right below has to lower z: 60
    // pixels / 60 = 1 unit.
    test_support::ExpectNear(r->Right(), glm::vec3(0, 0, -1), 1e-5f);
    Run();
    E().StepFrames(30, DT);
    EXPECT_NEAR(r->transform()->Position().x, 1.0f, 0.05f);
    Drag(500, {560});
    EXPECT_NEAR(r->transform()->Position().z, -1.0f, 1e-3f);
}

// Adds an animator to the runner fixture so that tests can read the steering value where the
// animation would. _animator stays null until MakeLocomotion has run, so Horizontal must not be
// called before it.
class LocomotionTest : public RunnerControllersTest {
protected:
    LocomotionRunnerController* MakeLocomotion(
        const std::function<void(LocomotionRunnerController&)>& setup = {}) {
        LocomotionRunnerController* l =
            Make<LocomotionRunnerController>("runner", [&](LocomotionRunnerController& l) {
                _animator = l.gameObject()->AddComponent<engine::Animator>();
                if (setup) setup(l);
            });
        // The controller's first frame passes here, so a test that turns or moves the character
        // afterwards does so relative to the heading it started with.
        E().Step(DT);
        return l;
    }
    float Horizontal() const { return _animator->GetFloat("_horizontal"); }
    engine::Animator* _animator = nullptr;
};

TEST_F(LocomotionTest, TheSteeringValueFollowsTheFingerFromWhereItWentDown) {
    struct Case {
        float offset;  // pixels from where the finger went down
        float expected;
    };
    LocomotionRunnerController* l = MakeLocomotion();
    // The value is 0.5 + offset / 200, held between 0 and 1: -50 gives 0.25, 25 gives 0.625, and
    // 200 would give 1.5 but stops at 1. No run is started, so steering does not depend on one.
    for (const Case& c : {Case{-50, 0.25f}, Case{200, 1.0f}, Case{0, 0.5f}, Case{-100, 0.0f},
                          Case{-400, 0.0f}, Case{25, 0.625f}}) {
        Drag(500, {500 + c.offset});
        EXPECT_FLOAT_EQ(l->HorizontalValue(), c.expected) << c.offset;
        EXPECT_FLOAT_EQ(Horizontal(), c.expected) << c.offset;
        Lift();
        // The farthest value is 0.5 away from straight, which takes 15 frames at 2 per second, so
        // 60 frames leave nothing over for the next case.
        E().StepFrames(60, DT);  // back to straight
    }
    EXPECT_FLOAT_EQ(_animator->GetFloat("_speed"), 1.0f) << "movementSpeed every frame";
}

TEST_F(LocomotionTest, AfterTheFingerLiftsTheSteeringReturnsToStraightAtTheDecelerationRate) {
    LocomotionRunnerController* l = MakeLocomotion();
    Drag(500, {700});
    ASSERT_FLOAT_EQ(l->HorizontalValue(), 1.0f);
    Lift();  // the release frame already returns by one step
    E().StepFrames(6, DT);
    // Seven frames, counting the lift, take off 2 x 7 / 60 = 0.233, leaving about 0.767.
    EXPECT_NEAR(l->HorizontalValue(), 1.0f - 2.0f * 7 * DT, 1e-4f);
    E().StepFrames(8, DT);  // 15 frames: 0.25 s at 2 per second
    EXPECT_FLOAT_EQ(l->HorizontalValue(), 0.5f);
    E().StepFrames(10, DT);
    // Ten more frames show that the return stops at 0.5 and does not run on towards 0.
    EXPECT_FLOAT_EQ(l->HorizontalValue(), 0.5f);
}

TEST_F(LocomotionTest, ARunEndingUnderAHeldFingerStopsTheSteering) {
    LocomotionRunnerController* l = MakeLocomotion();
    Run();
    Drag(500, {700});
    ASSERT_FLOAT_EQ(l->HorizontalValue(), 1.0f);
    // The run ends and touch input closes (allowInputOnlyInGameplay) while the finger is down.
    _game->LostGame();
    // Touch input is closed by hand and no release is injected, so the controller has to let go of
    // the finger by itself, and IsTouching already says so before another frame passes.
    _game->GetComponent<engine::TouchInput>()->SetEnabled(false);
    EXPECT_FALSE(l->IsTouching());
    E().StepFrames(15, DT);  // 0.25 s at 2 per second, the finger still down
    // Going from 1 to 0.5 at 2 per second takes exactly these 15 frames, so the return has to
    // begin in the first one.
    EXPECT_FLOAT_EQ(l->HorizontalValue(), 0.5f);
}

TEST_F(LocomotionTest, StraighteningSteersBackToTheInitialHeadingAndSnapsToItWhenNeutral) {
    LocomotionRunnerController* l = MakeLocomotion([](LocomotionRunnerController& l) {
        l.straightenToInitialRotation = true;
        l.straightenDecreaseStartAngle = 10.0f;
        l.straightenSpeed = 1.0f;
    });
    // The animation turned the character 30 degrees to its right.
    l->transform()->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    EXPECT_NEAR(l->AngleToInitialHeading(), 30.0f, 1e-3f);
    E().StepFrames(6, DT);
    // 30 degrees is beyond straightenDecreaseStartAngle, so the value keeps moving away from
    // neutral by straightenSpeed / 60 a frame: 0.5 - 6 / 60 = 0.4. Values below 0.5 steer left.
    EXPECT_NEAR(l->HorizontalValue(), 0.5f - 6 * DT, 1e-4f) << "steering left, towards the initial heading";
    // Within 10 degrees the steering goes neutral, and at 0.5 the heading snaps back.
    l->transform()->SetRotation(glm::angleAxis(glm::radians(5.0f), glm::vec3(0, 1, 0)));
    E().StepFrames(20, DT);
    EXPECT_FLOAT_EQ(l->HorizontalValue(), 0.5f);
    // The heading was 5 degrees off and nothing here plays an animation that would turn it, so
    // facing exactly +z proves the snap.
    test_support::ExpectNear(l->transform()->Forward(), glm::vec3(0, 0, 1), 1e-5f);
}

TEST_F(LocomotionTest, TheLaneAndTheTurnAreClampedWhenAsked) {
    LocomotionRunnerController* l = MakeLocomotion([](LocomotionRunnerController& l) {
        l.clampHorizontalAlignment = true;
        l.movementRange = 6.0f;
        l.clampRotation = true;
        l.maxRotation = 45.0f;
    });
    l->transform()->SetPosition({-5, 1, 7});
    l->transform()->SetRotation(glm::angleAxis(glm::radians(-80.0f), glm::vec3(0, 1, 0)));  // turned left
    E().Step(DT);
    // A range of 6 allows x from -3 to 3, so -5 is brought to -3 while height and forward position
    // stay as they were.
    test_support::ExpectNear(l->transform()->Position(), glm::vec3(-3, 1, 7), 1e-5f);
    // The clamp keeps the side of the turn: 80 degrees to the left becomes 45 to the left.
    EXPECT_NEAR(l->AngleToInitialHeading(), -45.0f, 1e-3f);
    l->transform()->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    E().Step(DT);
    EXPECT_NEAR(l->AngleToInitialHeading(), 30.0f, 1e-3f) << "within the limit nothing changes";
}

TEST_F(LocomotionTest, WithoutAnAnimatorItSaysSoAndStillSteers) {
    // Made directly, not through MakeLocomotion, which would add the animator. _animator is null
    // here, so only the controller's own value can be read.
    LocomotionRunnerController* l = Make<LocomotionRunnerController>("runner");
    E().Step(DT);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "needs an Animator"));
    Drag(500, {450});
    EXPECT_FLOAT_EQ(l->HorizontalValue(), 0.25f);
}

}  // namespace
}  // namespace nestwork_test
