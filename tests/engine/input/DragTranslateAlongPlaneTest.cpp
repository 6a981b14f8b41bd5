// Dragging a selected object on a plane under its finger.
#include <gtest/gtest.h>

#include "InputTestScene.h"
#include "engine/input/DragTranslateAlongPlane.h"
#include "engine/input/SelectByFinger.h"
#include "engine/input/Selectable.h"
#include "support/VectorExpect.h"

using namespace engine;
using input_test::InputTestScene;

namespace {

// Sets up one draggable box at (1, 0, 2) with a finger selector. Tests speak in world points,
// which ScreenOf turns into the screen positions a finger would have.
class DragTest : public ::testing::Test {
protected:
    DragTest() {
        s.Create("Select")->AddComponent<SelectByFinger>();
        box = s.Create("Box");
        box->transform()->SetPosition({1, 0, 2});
        s.spheres.push_back({box, 1.0f});
        selectable = box->AddComponent<Selectable>();
        drag = box->AddComponent<DragTranslateAlongPlane>();
        s.Step();  // Start
    }
    // Injected input takes effect only in a step, so each move is followed by one.
    void MoveTo(glm::vec3 world) {
        s.input.InjectMove(0, s.ScreenOf(world));
        s.Step();
    }
    glm::vec3 Pos() const { return box->transform()->Position(); }

    InputTestScene s;
    GameObject* box = nullptr;
    Selectable* selectable = nullptr;
    DragTranslateAlongPlane* drag = nullptr;
};

using test_support::ExpectNear;

TEST_F(DragTest, FollowsTheFingerOnTheFloorKeepingTheGrabOffset) {
    // Grab 0.5 to the right of the box's centre, on the floor plane y = 0.
    s.input.InjectPress(0, s.ScreenOf({1.5f, 0, 2}));
    s.Step();
    ASSERT_TRUE(selectable->IsSelected());
    // The press frame selects the box without pulling its centre under the finger.
    ExpectNear(Pos(), {1, 0, 2});
    MoveTo({4, 0, -1});
    // The finger is at x = 4 and the grab was 0.5 right of the centre, so the box lands at 3.5.
    ExpectNear(Pos(), {3.5f, 0, -1});
    MoveTo({-2, 0, 5});
    ExpectNear(Pos(), {-2.5f, 0, 5});
    // The release frame and later frames move nothing.
    s.input.InjectRelease(0, s.ScreenOf({6, 0, 6}));
    s.Step();
    EXPECT_FALSE(selectable->IsSelected());
    ExpectNear(Pos(), {-2.5f, 0, 5});
}

TEST_F(DragTest, OtherMovementsDuringTheDragAddUp) {
    s.input.InjectPress(0, s.ScreenOf({1, 0, 2}));
    s.Step();
    box->transform()->SetPosition(Pos() + glm::vec3(0, 0.75f, 0));  // e.g. a lift tween
    MoveTo({2, 0, 2});
    // The drag adds the finger's movement, 1 along x, to wherever the box is now. Setting an
    // absolute position from the grab would have undone the lift of 0.75.
    ExpectNear(Pos(), {2, 0.75f, 2});
}

TEST_F(DragTest, RaisedPlaneAndUnselectedObjectsStayPut) {
    drag->planePoint = {0, 1, 0};
    // Aims at a point about 0.54 from the box's centre, so the box is picked. The same ray meets
    // the raised plane somewhere else, so that point is computed below and the move is measured
    // from it.
    const glm::vec2 press = s.ScreenOf({1, 0.5f, 1.8f});
    glm::vec3 grab;
    ASSERT_TRUE(drag->IntersectPlane(s.camera->ScreenPointToRay(press), grab));
    EXPECT_NEAR(grab.y, 1.0f, 1e-4f);
    s.input.InjectPress(0, press);
    s.Step();
    ASSERT_TRUE(selectable->IsSelected());
    MoveTo(grab + glm::vec3(2, 0, 0));
    // Moving 2 along x on the raised plane takes the box from 1 to 3, and its height stays 0
    // because movement within the plane has no y part.
    ExpectNear(Pos(), {3, 0, 2});
    s.input.InjectRelease(0);
    s.Step();
    // A finger that picks nothing drags nothing.
    s.input.InjectPress(0, s.ScreenOf({-8, 0, -8}));
    s.Step();
    MoveTo({-6, 0, -8});
    ExpectNear(Pos(), {3, 0, 2});
}

TEST(DragPlane, IntersectionMissesParallelAndBehindRays) {
    Engine e;
    auto* drag = e.ActiveScene().CreateObject("D")->AddComponent<DragTranslateAlongPlane>();
    glm::vec3 p;
    // With the default plane through the origin, a ray straight down from height 5 hits (0, 0, 0).
    // The next two run parallel to the plane and away from it, and both report no hit.
    EXPECT_TRUE(drag->IntersectPlane(Ray{{0, 5, 0}, {0, -1, 0}}, p));
    EXPECT_EQ(p, glm::vec3(0, 0, 0));
    EXPECT_FALSE(drag->IntersectPlane(Ray{{0, 5, 0}, {1, 0, 0}}, p));
    EXPECT_FALSE(drag->IntersectPlane(Ray{{0, 5, 0}, {0, 1, 0}}, p));
}

}  // namespace
