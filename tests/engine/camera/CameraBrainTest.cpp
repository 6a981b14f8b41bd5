// Virtual cameras and the brain: stages, choosing the live camera, and blending.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "support/VectorExpect.h"

using namespace engine;

namespace {

using test_support::ExpectNear;

// Places virtual cameras in a scene, changes which of them should win, steps frames of 0.1 s and
// reads back where the real camera ended up. The fixture puts a Camera and a CameraBrain on one
// object; during a step the brain picks a virtual camera and writes its view to that object's
// transform and to the lens. A change of priority is noticed in the next step, which still shows
// the old view, so a blend of 1 s takes one step to begin and ten more to finish. The expected
// positions in the blend tests come from counting steps this way.
class CameraBrainTest : public ::testing::Test {
protected:
    CameraBrainTest() {
        GameObject* go = e.ActiveScene().CreateObject("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        // One second, so that a step of 0.1 s is a tenth of a blend.
        brain->defaultBlend = 1.0f;
    }
    // A virtual camera standing where it is put (no stages).
    VirtualCamera* Fixed(const char* name, int priority, glm::vec3 at, float yaw) {
        GameObject* go = e.ActiveScene().CreateObject(name);
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles({0, yaw, 0});
        // The component becomes enabled as it is added, so the order of the calls to this helper
        // is also the enable order that settles ties.
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->bodyMode = VirtualCameraBodyMode::DoNothing;
        v->aimMode = VirtualCameraAimMode::DoNothing;
        return v;
    }
    void Step(int n = 1) { e.StepFrames(n, 0.1f); }
    glm::vec3 CamPos() { return camera->transform()->Position(); }

    Engine e;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, FirstLiveCameraIsCutTo) {
    VirtualCamera* a = Fixed("A", 10, {1, 2, 3}, 30);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    // There is no earlier view to blend from, so the one-second default blend is not used for the
    // first camera.
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CamPos(), {1, 2, 3});
}

TEST_F(CameraBrainTest, HighestPriorityWinsAndTiesGoToTheMostRecentlyEnabled) {
    VirtualCamera* a = Fixed("A", 10, {0, 0, 0}, 0);
    VirtualCamera* b = Fixed("B", 5, {10, 0, 0}, 0);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    b->SetPriority(20);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    b->SetPriority(10);  // a tie: B was enabled after A
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    a->SetEnabled(false);
    a->SetEnabled(true);  // now A is the most recently enabled
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    // A still has the priority and the newer enabling on its side, but an inactive object takes no
    // part in the choice, which leaves B.
    a->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
}

TEST_F(CameraBrainTest, BlendEasesFromTheOldViewToTheNewOne) {
    VirtualCamera* a = Fixed("A", 10, {0, 0, 0}, 0);
    VirtualCamera* b = Fixed("B", 5, {10, 0, 0}, 90);
    // Both cameras override the lens, so the field of view has two known ends, 40 and 80, to blend
    // between.
    a->overrideFieldOfView = b->overrideFieldOfView = true;
    a->fieldOfView = 40.0f;
    b->fieldOfView = 80.0f;
    Step();
    b->priority = 20;
    Step();  // the change is seen: the old view still shows
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(CamPos(), {0, 0, 0});

    Step();  // 0.1 s of 1 s: smoothstep(0.1) = 0.028
    // The eased position is about 0.28, where a linear blend would already be at 1.0.
    EXPECT_NEAR(CamPos().x, 10.0f * CameraBrain::EaseInOut(0.1f), 1e-3f);
    EXPECT_LT(CamPos().x, 1.0f);  // eased in: slower than linear at the start

    // With the step before, 0.5 s of the blend has run. The ease curve passes through one half
    // there, so position and field of view are the plain midpoints: 5 between 0 and 10, and 60
    // between 40 and 80.
    Step(4);  // half-way
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(CamPos(), {5, 0, 0});
    EXPECT_NEAR(camera->fieldOfView, 60.0f, 1e-2f);
    // Half-way between yaw 0, which looks along +Z, and yaw 90, which looks along +X, is the
    // diagonal of the two.
    ExpectNear(camera->transform()->Forward(), glm::normalize(glm::vec3(1, 0, 1)), 1e-3f);

    Step(5);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CamPos(), {10, 0, 0});
    EXPECT_NEAR(camera->fieldOfView, 80.0f, 1e-3f);
}

TEST_F(CameraBrainTest, ZeroBlendCutsAndAnInterruptedBlendStartsFromWhereItWas) {
    Fixed("A", 10, {0, 0, 0}, 0);
    VirtualCamera* b = Fixed("B", 5, {10, 0, 0}, 0);
    VirtualCamera* c = Fixed("C", 1, {0, 10, 0}, 0);
    Step();
    b->priority = 20;
    // The first step notices the change and the other five run half of the blend.
    Step(6);  // half-way to B
    ExpectNear(CamPos(), {5, 0, 0});
    c->priority = 30;
    // The new blend starts from the mixed view on screen, not from A's or B's own place, which is
    // why the camera is still at x = 5.
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), c);
    ExpectNear(CamPos(), {5, 0, 0});  // no jump
    Step(5);
    // Half-way from the frozen start (5, 0, 0) to C at (0, 10, 0).
    ExpectNear(CamPos(), {2.5f, 5, 0});

    brain->defaultBlend = 0.0f;
    b->priority = 40;
    // With a zero blend the switch is complete in the step that notices it, even though the blend
    // to C was still running.
    Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CamPos(), {10, 0, 0});
}

TEST_F(CameraBrainTest, ACutShowsTheNewLiveCameraAtOnceAndEndsARunningBlend) {
    Fixed("A", 10, {0, 0, 0}, 0);
    VirtualCamera* b = Fixed("B", 5, {10, 0, 0}, 0);
    VirtualCamera* c = Fixed("C", 1, {0, 10, 0}, 0);
    Step();
    b->priority = 20;
    // Asked for before the step that notices B's new priority, so that change is the one that gets
    // cut.
    brain->CutToLive();
    Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CamPos(), {10, 0, 0});
    // Only the next change is cut; the one after blends again.
    c->priority = 30;
    // One step to begin and two to move, so the blend to C has run 0.2 s and is far from done.
    Step(3);
    EXPECT_TRUE(brain->IsBlending());
    // Asked for mid-blend: the blend ends on the live view.
    brain->CutToLive();
    Step();
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(CamPos(), {0, 10, 0});
}

TEST_F(CameraBrainTest, BlendFollowsAMovingTarget) {
    Fixed("A", 10, {0, 0, 0}, 0);
    VirtualCamera* b = Fixed("B", 5, {10, 0, 0}, 0);
    Step();
    b->priority = 20;
    Step(6);
    // B moves in the middle of the blend. The end of the blend is read again in later steps, so
    // the camera arrives at 20 and not at the 10 where B stood when the blend began.
    b->transform()->SetPosition({20, 0, 0});
    Step(5);
    ExpectNear(CamPos(), {20, 0, 0});
}

TEST_F(CameraBrainTest, BodyFollowsWithAWorldOffsetAndAimLooksAtTheTrackedPoint) {
    GameObject* target = e.ActiveScene().CreateObject("Target");
    target->transform()->SetPosition({4, 0, 4});
    target->transform()->SetEulerAngles({0, 90, 0});  // the target's turn does not turn the offset
    GameObject* go = e.ActiveScene().CreateObject("Follow");
    auto* v = go->AddComponent<VirtualCamera>();
    v->SetFollow(target->transform());
    v->SetLookAt(target->transform());
    // The offset is added along the world axes: (4, 0, 4) + (0, 6, -8) = (4, 6, -4). Turned with
    // the target's yaw of 90 it would put the camera at (-4, 6, 4) instead.
    v->GetBody()->followOffset = {0, 6, -8};
    // Raises the aim point to (4, 2, 4). Seen from the camera at (4, 6, -4) that is the direction
    // (0, -4, 8) checked below.
    v->GetAim()->trackedObjectOffset = {0, 2, 0};
    Step();
    ExpectNear(CamPos(), {4, 6, -4});
    ExpectNear(camera->transform()->Forward(), glm::normalize(glm::vec3(0, -4, 8)), 1e-4f);
    target->transform()->SetPosition({-2, 0, 0});
    Step();
    ExpectNear(CamPos(), {-2, 6, -8});

    // Without stages (or targets) the view keeps its own placement.
    v->bodyMode = VirtualCameraBodyMode::DoNothing;
    v->aimMode = VirtualCameraAimMode::DoNothing;
    // A stage set to DoNothing has no settings object, so callers must expect null here.
    EXPECT_EQ(v->GetBody(), nullptr);
    target->transform()->SetPosition({50, 0, 0});
    Step();
    ExpectNear(CamPos(), {-2, 6, -8});
    v->bodyMode = VirtualCameraBodyMode::FollowOffset;
    // The body stage is back on but has nothing to follow, so it must leave the position alone.
    v->SetFollow(nullptr);
    Step();
    ExpectNear(CamPos(), {-2, 6, -8});
}

TEST_F(CameraBrainTest, WithoutVirtualCamerasTheCameraStaysAndKeepsItsLens) {
    camera->transform()->SetPosition({7, 7, 7});
    camera->fieldOfView = 35.0f;
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear(CamPos(), {7, 7, 7});
    VirtualCamera* a = Fixed("A", 10, {0, 0, 0}, 0);  // no lens override: the camera's own
    Step();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35.0f);
    engine::Destroy(a->gameObject());
    // Destruction happens at the end of the first step, after A was still shown; the second step
    // finds no virtual camera. The real camera then stays at the last view written, which was A's,
    // and does not return to (7, 7, 7).
    Step(2);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    ExpectNear(CamPos(), {0, 0, 0});
}

TEST_F(CameraBrainTest, BlendRunsOnGameTimeUnlessTimeScaleIsIgnored) {
    Fixed("A", 10, {0, 0, 0}, 0);
    VirtualCamera* b = Fixed("B", 5, {10, 0, 0}, 0);
    Step();
    e.Time().timeScale = 0.0f;
    b->priority = 20;
    // The brain can still switch to B while game time stands still, but the blend makes no
    // progress.
    Step(3);
    ExpectNear(CamPos(), {0, 0, 0});
    brain->ignoreTimeScale = true;
    // The blend has already begun, so all five steps count: 0.5 s of unscaled time is half-way.
    Step(5);
    ExpectNear(CamPos(), {5, 0, 0});
}

}  // namespace
