// Camera projections: world / screen conversions, rays, handedness, and the main camera.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "support/VectorExpect.h"

using namespace engine;

namespace {

using test_support::ExpectNear;

// Puts a camera at known places and checks its conversions between world, viewport and screen
// against values worked out by hand and against each other. The fixture creates a single tagged
// camera that starts at the origin looking along +Z, and T() is a shortcut to its transform. The
// tests change the transform, the lens or the engine's screen size and query the camera at once,
// without stepping a frame, so the conversions must use the current values and not ones saved in a
// frame update.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        GameObject* go = e.ActiveScene().CreateObject("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
    }
    Transform* T() { return cam->transform(); }
    Engine e;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, RightAndUpOfTheCameraAppearRightAndUpOnScreen) {
    T()->SetPosition({2, 3, 4});
    T()->SetEulerAngles({20, 130, 0});
    // A point straight ahead lies on the view axis and must land in the middle of the screen
    // however the camera is turned.
    const glm::vec3 ahead = T()->Position() + T()->Forward() * 10.0f;
    const glm::vec3 centre = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 540.0f, 1e-2f);  // default screen 1080 x 1920, origin bottom-left
    EXPECT_NEAR(centre.y, 960.0f, 1e-2f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);  // depth along forward
    // One unit along the camera's own right and up must raise x and y; a mirrored view matrix or a
    // flipped screen axis would fail here.
    EXPECT_GT(cam->WorldToScreenPoint(ahead + T()->Right()).x, 540.0f);
    EXPECT_GT(cam->WorldToScreenPoint(ahead + T()->Up()).y, 960.0f);
    EXPECT_LT(cam->WorldToScreenPoint(T()->Position() - T()->Forward()).z, 0.0f);  // behind
}

TEST_F(CameraTest, FieldOfViewSpansTheScreenHeight) {
    cam->fieldOfView = 90.0f;  // tan(45°) = 1: at depth d the view is 2d high
    // At depth 5 the upper half of the view is 5 high, so y = 5 lies exactly on the top edge,
    // which is 1 in viewport units.
    const glm::vec3 top = cam->WorldToViewportPoint({0, 5, 5});
    EXPECT_NEAR(top.y, 1.0f, 1e-4f);
    const float aspect = 1080.0f / 1920.0f;
    // The half-width is the half-height times the aspect, 5 x 0.5625 = 2.8125, which puts this
    // point on the right edge.
    EXPECT_NEAR(cam->WorldToViewportPoint({5 * aspect, 0, 5}).x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->Aspect(), aspect);
}

TEST_F(CameraTest, WorldScreenRoundTrip) {
    // One projection mode and camera placement, with a world point that is converted forth and
    // back.
    struct Case {
        bool ortho;
        glm::vec3 position, euler, point;
    };
    const std::vector<Case> cases = {
        {false, {0, 0, 0}, {0, 0, 0}, {1, 2, 8}},       {false, {0, 10, -10}, {45, 0, 0}, {-3, 0.5f, 2}},
        {false, {5, -2, 7}, {-30, 250, 15}, {0, 0, 0}}, {true, {0, 0, -5}, {0, 0, 0}, {2, -1, 3}},
        {true, {3, 8, 1}, {60, 45, 0}, {3, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ortho " << c.ortho << " point " << c.point.x << "," << c.point.y
                                        << "," << c.point.z);
        // The cases share one camera, so each sets the mode, position and angles again before
        // anything is converted.
        cam->orthographic = c.ortho;
        T()->SetPosition(c.position);
        T()->SetEulerAngles(c.euler);
        const glm::vec3 screen = cam->WorldToScreenPoint(c.point);
        // The way back needs the depth that WorldToScreenPoint leaves in z; x and y alone would
        // give a line of points.
        ExpectNear(cam->ScreenToWorldPoint(screen), c.point);
        const glm::vec3 viewport = cam->WorldToViewportPoint(c.point);
        ExpectNear(cam->ViewportToWorldPoint(viewport), c.point);
        // The matrices the renderer uses give the same viewport point.
        const glm::vec4 clip = cam->ProjectionMatrix() * cam->ViewMatrix() * glm::vec4(c.point, 1.0f);
        // Dividing by w gives a range of -1 to 1 across the view; halving and adding 0.5 turns
        // that into the viewport's 0 to 1, so a clip value of 0 becomes 0.5.
        EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
        // The ray through the point's pixel passes through the point.
        const Ray ray = cam->ScreenPointToRay(glm::vec2(screen));
        // Distance along the ray to the spot nearest the point, which holds because the direction
        // has unit length. If the ray missed the point, GetPoint would return that nearest spot
        // and the comparison would fail.
        const float along = glm::dot(c.point - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), c.point);
    }
}

TEST_F(CameraTest, RayThroughScreenCentreIsForwardFromTheNearPlane) {
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        T()->SetPosition({1, 2, 3});
        T()->SetEulerAngles({35, -70, 10});
        const Ray ray = cam->ScreenPointToRay({540, 960});
        ExpectNear(ray.direction, T()->Forward(), 1e-4f);
        // The ray starts on the near plane, not at the camera's position.
        ExpectNear(ray.origin, T()->Position() + T()->Forward() * cam->nearClipPlane, 1e-4f);
        // A corner pixel is where a perspective direction left unnormalised would be furthest from
        // length 1.
        EXPECT_NEAR(glm::length(cam->ScreenPointToRay({0, 0}).direction), 1.0f, 1e-5f);
    }
}

TEST_F(CameraTest, ScreenSizeComesFromTheEngine) {
    e.Screen().width = 800;
    e.Screen().height = 400;
    // 800 / 400. The camera takes up the new size without being told.
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    const glm::vec3 s = cam->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(s.x, 400.0f, 1e-3f);
    EXPECT_NEAR(s.y, 200.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::Main(), cam);
    GameObject* other = e.ActiveScene().CreateObject("Other");
    Camera* second = other->AddComponent<Camera>();
    other->SetTag("MainCamera");
    // Both cameras now qualify, and the one created first is kept.
    EXPECT_EQ(Camera::Main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    other->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // The first camera is enabled but about to lose its tag, while the second keeps its tag on an
    // inactive object, so neither qualifies as main.
    cam->SetEnabled(true);
    cam->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), nullptr);
    // The list goes by enabled state and not by tag: the untagged camera is in it and the one on
    // the inactive object is not.
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

}  // namespace
