// The small behaviours a designer drops on an object: ragdoll switch, pop-in scale, drag rotator,
// hollow square, time-scale keeper, command spreader, the animator helpers and the removals by
// platform or build type.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "support/GameTestFixture.h"
#include "support/VectorExpect.h"
#include "template/helper/AnimatorMoveSync.h"
#include "template/helper/AnimatorSetter.h"
#include "template/helper/DestroyOnAndroid.h"
#include "template/helper/DestroyOnDebug.h"
#include "template/helper/DestroyOnRelease.h"
#include "template/helper/HollowSquare.h"
#include "template/helper/MultiCommandPerFrame.h"
#include "template/helper/RagdollKiller.h"
#include "template/helper/RotateObject.h"
#include "template/helper/ScaleUpEffect.h"
#include "template/helper/TimeGod.h"

namespace nestwork_test {
namespace {

using namespace TamberTemplate::Helper;
using test_support::ExpectNear;
// Runs each behaviour in a live engine supplied by the fixture and checks what it leaves behind in
// transforms, bodies, animator parameters, time scale, log or object lifetime. A typical test
// builds an object, sets the component's fields before it starts working, advances game time with
// Frames or Step, and then reads the result. That order matters, because several behaviours read
// their fields or record a pose or scale as soon as their object becomes active. Steps of chosen
// length stand in for real time, so the expected numbers can be worked out by hand.
constexpr float FRAME = 1.0f / 60.0f;

class SmallBehavioursTest : public GameTest {
protected:
    // Advances n engine frames of dt seconds each; with the default, Frames(30) is half a second
    // of game time at time scale 1.
    void Frames(int n, float dt = FRAME) { E().StepFrames(n, dt); }
};

TEST_F(SmallBehavioursTest, ARevivedRagdollIsBackInItsRecordedPoseWithNoMotionLeft) {
    engine::GameObject* rig = E().ActiveScene().CreateObject("Rig");
    // The rig stays inactive while it is built, so the killer first wakes with both bones, their
    // poses and their bodies in place.
    rig->SetActive(false);
    const glm::vec3 poses[] = {{0.0f, 2.0f, 0.0f}, {0.6f, 1.2f, 0.0f}};
    for (const glm::vec3& p : poses) {
        engine::GameObject* bone = E().ActiveScene().CreateObject("Bone", rig);
        bone->transform()->SetLocalPosition(p);
        bone->transform()->SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
        bone->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.4f);
        bone->AddComponent<engine::Rigidbody>();
    }
    auto* killer = rig->AddComponent<RagdollKiller>();
    rig->SetActive(true);
    ASSERT_EQ(killer->Bodies().size(), 2u);
    for (auto& body : killer->Bodies()) EXPECT_TRUE(body->isKinematic) << "held at creation";

    // Held bodies must not sag under gravity, so the bones are still exactly in the poses they
    // were given.
    Frames(5);
    for (size_t i = 0; i < 2; ++i) ExpectNear(killer->Bodies()[i]->transform()->LocalPosition(), poses[i]);
    killer->Die();
    // Half a second of free fall is over a unit under earth-like gravity, so the 0.05 threshold
    // below only has to tell falling from standing still.
    Frames(30);
    for (size_t i = 0; i < 2; ++i) {
        engine::Rigidbody* body = killer->Bodies()[i].Get();
        EXPECT_FALSE(body->isKinematic);
        EXPECT_GT(glm::distance(body->transform()->LocalPosition(), poses[i]), 0.05f)
            << "bone " << i << " fell";
    }

    killer->Revive();
    // Checked before any further step: Revive itself must restore the pose, the kinematic flag and
    // the velocities, not a later frame.
    for (size_t i = 0; i < 2; ++i) {
        engine::Rigidbody* body = killer->Bodies()[i].Get();
        EXPECT_TRUE(body->isKinematic);
        ExpectNear(body->transform()->LocalPosition(), poses[i]);
        // Neither length can be negative, so a tiny sum proves that linear and angular velocity
        // are both gone.
        EXPECT_LT(glm::length(body->velocity) + glm::length(body->angularVelocity), 1e-6f);
    }
    // Another half second shows that no leftover motion pulls the bones out of the restored pose.
    Frames(30);
    for (size_t i = 0; i < 2; ++i) ExpectNear(killer->Bodies()[i]->transform()->LocalPosition(), poses[i]);
}

TEST_F(SmallBehavioursTest, APopInGrowsFromNothingEachActivationAndDeactivatingHalfwayLeavesItFull) {
    engine::GameObject* go = E().ActiveScene().CreateObject("Pop");
    go->SetActive(false);
    // Set before the effect is active, because this is the scale it must grow back to.
    go->transform()->SetLocalScale(glm::vec3(2.0f));
    auto* pop = go->AddComponent<ScaleUpEffect>();
    pop->scaleDuration = 0.5f;
    go->SetActive(true);
    ExpectNear(go->transform()->LocalScale(), glm::vec3(0.0f));
    // 15 frames are 0.25 s, half of scaleDuration.
    Frames(15);
    const float halfway = go->transform()->LocalScale().x;
    // The bounds are loose on purpose: they fix no particular curve, and 2.4 leaves room for an
    // overshoot past the full scale of 2.
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 2.4f);
    go->SetActive(false);
    // Deactivating must put the full scale back at once. If the half-grown scale stayed, the next
    // activation could take it for the original and the object would end up too small.
    ExpectNear(go->transform()->LocalScale(), glm::vec3(2.0f));
    go->SetActive(true);
    ExpectNear(go->transform()->LocalScale(), glm::vec3(0.0f));
    // 40 frames are about 0.67 s, safely past the 0.5 s duration.
    Frames(40);
    ExpectNear(go->transform()->LocalScale(), glm::vec3(2.0f));
    ExpectNear(pop->OriginalScale(), glm::vec3(2.0f));
}

TEST_F(SmallBehavioursTest, DraggingTheMouseTurnsAboutTheUpAxisAndEscapeQuits) {
    auto* rotator = Make<RotateObject>("Turntable");
    auto& input = E().GetSystem<engine::InputSystem>();
    // Gives the pointer a known position first, so the next move is a plain 20 px step and not a
    // jump from wherever it started.
    input.InjectMouseMove({100.0f, 100.0f});
    Frames(1);
    input.InjectMouseMove({120.0f, 100.0f});  // moved without the button: no turn
    Frames(1);
    ExpectNear(glm::eulerAngles(rotator->transform()->LocalRotation()), glm::vec3(0.0f));
    // Pressed where the pointer already is, so the press adds no movement of its own to the drag.
    input.InjectPress(0, {120.0f, 100.0f});
    Frames(1);
    input.InjectMove(0, {140.0f, 130.0f});  // 20 px right: "Mouse X" 2, so -30 degrees
    Frames(1);
    // The drag also went 30 px vertically; the expected turn is about the y axis alone, so
    // vertical movement must not tilt the object.
    const glm::quat expected = glm::angleAxis(glm::radians(-30.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // above 0.9999 allows an error of about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(rotator->transform()->LocalRotation(), expected)), 0.9999f);
    EXPECT_FALSE(E().Application().quitRequested);
    input.InjectKey(engine::KeyCode::Escape, true);
    Frames(1);
    EXPECT_TRUE(E().Application().quitRequested);
}

TEST_F(SmallBehavioursTest, AHollowSquarePlacesItsFourWallsAroundTheInside) {
    auto* square = Make<HollowSquare>("Pen", [](HollowSquare& s) {
        s.Width = 2.0f;
        s.SetSize(/*depth=*/1.0f, /*height=*/1.0f, /*wallDepth=*/0.2f);
    });
    ASSERT_EQ(square->Walls().size(), 4u);
    struct Expected {
        glm::vec3 position;
        glm::vec3 scale;
        float yaw;
    };
    // The order is right, left, back, front. Side walls sit at 2/2 + 0.2/2 = 1.1 and are 1 + 2 *
    // 0.2 = 1.4 long before the 90 degree turn; the other two sit at 1/2 + 0.2/2 = 0.6 and are 2 +
    // 2 * 0.2 = 2.4 long, so the corners are filled. Half the height, 0.5, puts their feet on the
    // ground.
    const Expected walls[] = {
        {{1.1f, 0.5f, 0.0f}, {1.4f, 1.0f, 0.2f}, 90.0f},
        {{-1.1f, 0.5f, 0.0f}, {1.4f, 1.0f, 0.2f}, 90.0f},
        {{0.0f, 0.5f, -0.6f}, {2.4f, 1.0f, 0.2f}, 0.0f},
        {{0.0f, 0.5f, 0.6f}, {2.4f, 1.0f, 0.2f}, 0.0f},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::Transform* wall = square->Walls()[i].Get();
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->Parent(), square->transform());
        ExpectNear(wall->LocalPosition(), walls[i].position);
        ExpectNear(wall->LocalScale(), walls[i].scale);
        EXPECT_NEAR(wall->LocalEulerAngles().y, walls[i].yaw, 0.01f);
    }
    // Rebuilding reuses the walls; once the first is gone, four new ones are made.
    square->SetSize(3.0f, 2.0f, 0.5f);
    square->UpdateWalls();
    EXPECT_EQ(square->transform()->ChildCount(), 4);
    // The new side length is the depth plus a wall at either end: 3 + 2 * 0.5 = 4.
    ExpectNear(square->Walls()[0]->LocalScale(), glm::vec3(4.0f, 2.0f, 0.5f));
    // Destroyed immediately, so the stored reference is already empty when UpdateWalls looks at
    // it.
    engine::DestroyImmediate(square->Walls()[0]->gameObject());
    square->UpdateWalls();
    // The three surviving walls remain children beside the new set: 3 + 4 = 7.
    EXPECT_EQ(square->transform()->ChildCount(), 7);
    ASSERT_NE(square->Walls()[0].Get(), nullptr);
}

TEST_F(SmallBehavioursTest, TheTimeKeeperPutsAnotherTimeScaleBackNextFrameButLetsATinyDifferencePass) {
    Make<TimeGod>("Time");
    Frames(1);
    E().Time().timeScale = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(E().Time().timeScale, 1.0f);
    E().Time().timeScale = 1.00005f;
    Frames(3);
    // The two values are some 400 float steps apart, so this comparison would notice a reset to
    // exactly 1.
    EXPECT_FLOAT_EQ(E().Time().timeScale, 1.00005f);
}

TEST_F(SmallBehavioursTest, ACommandBatchRunsInIndexOrderAtMostOnePerPeriodAndThenGoes) {
    std::vector<int> ran;
    int completed = 0;
    // Ten commands in at most 1 s would give 0.1 s each; the longest period of 0.05 s is shorter
    // and wins.
    MultiCommandPerFrame* batch =
        MultiCommandPerFrame::Create([&](int i) { ran.push_back(i); }, 10, 1.0f, 0.05f);
    // Subscribing after Create is early enough, because no command runs before the batch's first
    // frame.
    batch->OnCommandsCompleted.Add([&] { ++completed; });
    // A Ref turns empty when its object is destroyed, so it can still be asked at the end, when a
    // raw pointer would dangle.
    engine::Ref<engine::GameObject> object = batch->gameObject();
    EXPECT_EQ(object->Name(), "multi_command");
    EXPECT_FLOAT_EQ(batch->CommandPeriod(), 0.05f);

    E().Step(0.12f);  // two periods and 0.02 s over
    EXPECT_EQ(ran, (std::vector<int>{0, 1}));
    EXPECT_NEAR(batch->RemainderTimer(), 0.02f, 1e-5f);
    E().Step(0.01f);  // 0.03 s: not a whole period yet
    EXPECT_EQ(ran.size(), 2u);
    // The 0.03 s carried over plus 0.3 s makes 0.33 s; six periods use 0.30 s and 0.03 s is
    // carried again.
    E().Step(0.3f);  // 0.33 s: six more
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(completed, 0);
    // Again 0.33 s, enough for six periods, but the index must stop at the last command, 9.
    E().Step(0.3f);  // more than the two left: both run and the batch completes in this frame
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(completed, 1);
    // Counted from its first frame (game time 0.12) to the last (0.73).
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "Total time of commands 0.61"));
    EXPECT_FALSE(object) << "its object is gone at the end of the frame";
    E().Step(0.3f);
    EXPECT_EQ(completed, 1);
}

// Each row: commands, longest total, longest period -> period.
struct PeriodCase {
    int commands;
    float maxTotalDuration;
    float maximumPeriod;
    float period;
};

TEST_F(SmallBehavioursTest, ThePeriodIsTheShorterOfTheShareOfTheTotalAndTheLongestPeriod) {
    // The shares of the total are 0.1, 0.1 and 2 / 4 = 0.5 s. The first is cut to 0.05, the second
    // stands below its limit of 0.5, and the third equals its limit.
    const PeriodCase cases[] = {{10, 1.0f, 0.05f, 0.05f}, {10, 1.0f, 0.5f, 0.1f}, {4, 2.0f, 0.5f, 0.5f}};
    for (const PeriodCase& c : cases) {
        MultiCommandPerFrame* batch =
            MultiCommandPerFrame::Create([](int) {}, c.commands, c.maxTotalDuration, c.maximumPeriod);
        EXPECT_FLOAT_EQ(batch->CommandPeriod(), c.period)
            << c.commands << " commands in " << c.maxTotalDuration;
    }
}

TEST_F(SmallBehavioursTest, BatchesThatCouldNeverEndCompleteAtTheirFirstFrame) {
    int none = 0, ranAtOnce = 0, completed = 0;
    MultiCommandPerFrame::Create([&](int) { ++none; }, 0, 1.0f, 0.1f)->OnCommandsCompleted.Add([&] {
        ++completed;
    });
    MultiCommandPerFrame::Create([&](int) { ++ranAtOnce; }, 5, 0.0f, 0.1f)  // a period of 0
        ->OnCommandsCompleted.Add([&] { ++completed; });
    // No listener is attached here, so the count of 2 below comes from the other two batches; this
    // one is judged by its warning and by its object disappearing.
    MultiCommandPerFrame::Create([](int) {}, -3, 1.0f, 0.1f);
    Frames(1);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(ranAtOnce, 5);
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "-3 commands is not a count"));
    Frames(1);
    // All three batches share this object name, so finding none means that every one of them has
    // been removed.
    EXPECT_EQ(E().FindObject("multi_command"), nullptr);
}

TEST_F(SmallBehavioursTest, TheMoveSyncFeedsTheSpeedToTheAnimatorAndAPausedFrameGivesZero) {
    engine::GameObject* go = E().ActiveScene().CreateObject("Walker");
    auto* animator = go->AddComponent<engine::Animator>();
    go->AddComponent<AnimatorMoveSync>();
    // The first frame gives the sync a starting position to measure the next move from.
    E().Step(0.1f);
    for (int i = 1; i <= 3; ++i) {
        // 0.5 units in a 0.1 s step is a speed of 5.
        go->transform()->SetPosition(glm::vec3(0.5f * i, 0.0f, 0.0f));
        E().Step(0.1f);
        EXPECT_NEAR(animator->GetFloat("_speed"), 5.0f, 1e-3f);
    }
    E().Step(0.1f);
    EXPECT_NEAR(animator->GetFloat("_speed"), 0.0f, 1e-6f) << "standing still";
    E().Time().timeScale = 0.0f;
    // The object jumps 7.5 units while scaled time stands still. Dividing that distance by a zero
    // frame time would send infinity to the animator, so exactly 0 is expected.
    go->transform()->SetPosition(glm::vec3(9.0f, 0.0f, 0.0f));
    E().Step(0.1f);
    EXPECT_EQ(animator->GetFloat("_speed"), 0.0f);
}

TEST_F(SmallBehavioursTest, TheAnimatorSetterSetsTheParameterOfItsTypeOnceAtCreation) {
    engine::GameObject* go = E().ActiveScene().CreateObject("Setters");
    // Kept inactive until the setters are filled in, since they push their value once, at
    // creation; fields set later would come too late.
    go->SetActive(false);
    auto* animator = go->AddComponent<engine::Animator>();
    // Every setter carries all three values, so one that wrote a value of the wrong type would
    // show up in the checks.
    auto add = [&](const char* name, AnimatorSetter::ParameterType type) {
        auto* s = go->AddComponent<AnimatorSetter>();
        s->parameterName = name;
        s->parameterType = type;
        s->floatValue = 2.5f;
        s->intValue = 7;
        s->booleanValue = true;
    };
    add("speed", AnimatorSetter::ParameterType::Float);
    add("lane", AnimatorSetter::ParameterType::Int);
    add("happy", AnimatorSetter::ParameterType::Boolean);
    add("jump", AnimatorSetter::ParameterType::Trigger);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("lane"), 7);
    EXPECT_TRUE(animator->GetBool("happy"));
    EXPECT_EQ(animator->TriggerCount("jump"), 1);
    EXPECT_EQ(animator->GetInteger("speed"), 0) << "only the value of its own type";
}

// Each row: platform, debug build, development mode -> which of the three objects remain.
struct BuildCase {
    const char* platform;
    bool debugBuild;
    bool developmentMode;
    bool androidKept, debugKept, releaseKept;
};

TEST_F(SmallBehavioursTest, ObjectsGoByPlatformAndBuildType) {
    // The rows together pin down the rules: the first object goes only on Android; the second goes
    // in a debug build or in development mode; the third goes whenever the build is not a debug
    // build, whatever the mode.
    const BuildCase cases[] = {
        {"Linux", true, false, true, false, true},  {"Linux", false, false, true, true, false},
        {"Linux", false, true, true, false, false}, {"Android", false, false, false, true, false},
        {"WebGL", true, true, true, false, true},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << (c.debugBuild ? " debug" : " release")
                                        << (c.developmentMode ? " dev" : ""));
        StartEngine(c.developmentMode);
        // Set after StartEngine, which supplies a new engine for each row, and before the objects
        // are made, so that they start under the row's settings.
        E().Application().platform = c.platform;
        E().Application().isDebugBuild = c.debugBuild;
        engine::Ref<engine::GameObject> android = Make<DestroyOnAndroid>("Android")->gameObject();
        engine::Ref<engine::GameObject> debug = Make<DestroyOnDebug>("Debug")->gameObject();
        engine::Ref<engine::GameObject> release = Make<DestroyOnRelease>("Release")->gameObject();
        Frames(1);
        EXPECT_EQ(static_cast<bool>(android), c.androidKept);
        EXPECT_EQ(static_cast<bool>(debug), c.debugKept);
        EXPECT_EQ(static_cast<bool>(release), c.releaseKept);
    }
    // The engine is still the last row's, a debug build in development mode, where the second
    // object was removed; with both flags off it must stay.
    Make<DestroyOnDebug>("Kept", [](DestroyOnDebug& d) { d.destroyOnDebug = d.destroyOnEditor = false; });
    Frames(1);
    EXPECT_NE(E().FindObject("Kept"), nullptr);
}

}  // namespace
}  // namespace nestwork_test
