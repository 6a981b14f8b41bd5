// Fitting a view to the screen's shape: a virtual camera's fit box stays inside the viewport less
// its padding and the safe-area insets at every shape phones have, the authored view is kept
// where it already shows the box, and blends between fitted views keep working.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

struct Shape {
    const char* name;
    int width, height;
};
// The shapes phones, tablets and browsers have: 9:16, a 9:19.5 phone at two pixels per point,
// 9:20, 3:4 and landscape 16:9.
const Shape SHAPES[] = {
    {"540x960", 540, 960}, {"780x1688", 780, 1688}, {"1080x2400", 1080, 2400},
    {"768x1024", 768, 1024}, {"960x540", 960, 540},
};

class VirtualCameraFitTest : public ::testing::Test {
protected:
    VirtualCameraFitTest() {
        GameObject* go = e.ActiveScene().CreateObject("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        camera->fieldOfView = 40.0f;
        brain = go->AddComponent<CameraBrain>();
        brain->defaultBlend = 1.0f;
    }
    // A view at the origin looking along +Z at an 8 x 4 x 2 box centred 10 units ahead: too wide
    // for a portrait screen at 40 degrees, comfortably inside a landscape one.
    VirtualCamera* View(const char* name, VirtualCameraFitMode mode, int priority = 10) {
        GameObject* go = e.ActiveScene().CreateObject(name);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->bodyMode = VirtualCameraBodyMode::DoNothing;
        v->aimMode = VirtualCameraAimMode::DoNothing;
        v->fit.mode = mode;
        v->fit.centre = {0, 0, 10};
        v->fit.size = {8, 4, 2};
        return v;
    }
    void SetScreen(int w, int h) {
        e.Screen().width = w;
        e.Screen().height = h;
    }
    // Every corner of the box on screen within the viewport less `clear` (shares: left, right,
    // bottom, top), with a pixel of slack; returns how close the nearest corner comes to its
    // edge, in pixels.
    float ExpectBoxInside(const VirtualCamera& v, glm::vec4 clear, const std::string& where) {
        const float w = static_cast<float>(e.Screen().width), h = static_cast<float>(e.Screen().height);
        float closest = 1e9f;
        for (const glm::vec3& corner : v.FitCorners()) {
            const glm::vec3 p = camera->WorldToScreenPoint(corner);
            EXPECT_GT(p.z, 0.0f) << where;
            const float margins[4] = {p.x - clear.x * w, (1.0f - clear.y) * w - p.x, p.y - clear.z * h,
                                      (1.0f - clear.w) * h - p.y};
            for (float m : margins) {
                EXPECT_GE(m, -1.0f) << where << ": a corner at " << p.x << ", " << p.y << " is cut";
                closest = std::min(closest, m);
            }
        }
        return closest;
    }

    Engine e;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraFitTest, TheBoxStaysOnScreenAtEveryShapeAndTheFitIsTightWhereTheAuthoredViewCutsIt) {
    brain->defaultBlend = 0.0f;  // each shape's view at once
    for (const auto mode : {VirtualCameraFitMode::WidenFieldOfView, VirtualCameraFitMode::PullBack}) {
        VirtualCamera* v = View("View", mode);
        v->fit.padding = {0.05f, 0.05f, 0.12f, 0.08f};
        for (const Shape& s : SHAPES) {
            SetScreen(s.width, s.height);
            e.StepFrames(1, 0.02f);
            const std::string where = std::string(s.name) + (mode == VirtualCameraFitMode::PullBack ? " pull back" : " widen");
            const float closest = ExpectBoxInside(*v, v->fit.padding, where);
            const bool portrait = s.width < s.height;
            if (portrait) {
                // The authored 40 degrees cut the box here: the fit gives just enough room.
                EXPECT_LT(closest, 2.0f) << where;
                if (mode == VirtualCameraFitMode::WidenFieldOfView) {
                    EXPECT_GT(camera->fieldOfView, 40.5f) << where;
                    EXPECT_FLOAT_EQ(camera->transform()->Position().z, 0.0f) << where;
                } else {
                    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f) << where;
                    EXPECT_LT(camera->transform()->Position().z, -0.5f) << where << ": pulled back along its forward";
                }
            } else {
                // Wide enough already: nothing is stretched, zoomed in or moved.
                EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f) << where;
                EXPECT_FLOAT_EQ(camera->transform()->Position().z, 0.0f) << where;
            }
        }
        Destroy(v->gameObject());
        e.StepFrames(1, 0.02f);
    }
}

TEST_F(VirtualCameraFitTest, AlignedTopOrBottomTheBoxTouchesThatPaddingAndTheSpareRoomGoesToTheOtherSide) {
    brain->defaultBlend = 0.0f;
    // A view looking down at a flat yard ahead (like the game's yard seen from above and behind):
    // portrait screens leave rows to spare above and below it.
    VirtualCamera* v = View("View", VirtualCameraFitMode::PullBack);
    v->transform()->SetRotation(glm::quat(glm::radians(glm::vec3(60.0f, 0.0f, 0.0f))));
    v->transform()->SetPosition({0, 10, -4});
    v->fit.centre = {0, 0, 2};
    v->fit.size = {8, 0.5f, 6};
    const glm::vec4 padding{0.03f, 0.03f, 0.2f, 0.1f};
    v->fit.padding = padding;
    for (const Shape& s : SHAPES) {
        float aimedDistance = 0.0f;  // pulled back with the aim kept
        for (const auto align : {VirtualCameraFitAlign::Aim, VirtualCameraFitAlign::Top, VirtualCameraFitAlign::Bottom}) {
            v->fit.align = align;
            SetScreen(s.width, s.height);
            e.StepFrames(1, 0.02f);
            const std::string where = std::string(s.name) + " align " + std::to_string(static_cast<int>(align));
            ExpectBoxInside(*v, padding, where);
            const float h = static_cast<float>(s.height);
            float highest = -1e9f, lowest = 1e9f;  // screen rows of the box, from the bottom
            for (const glm::vec3& corner : v->FitCorners()) {
                const float y = camera->WorldToScreenPoint(corner).y;
                highest = std::max(highest, y);
                lowest = std::min(lowest, y);
            }
            // How far the view went back along its forward axis.
            const glm::vec3 forward = v->transform()->Rotation() * glm::vec3(0, 0, 1);
            const float distance = -glm::dot(camera->transform()->Position() - v->transform()->Position(), forward);
            EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f) << where << ": the lens is never touched";
            if (align == VirtualCameraFitAlign::Aim) {
                aimedDistance = distance;
                continue;
            }
            // Never farther than the aimed fit, and the box against the chosen padding.
            EXPECT_LE(distance, aimedDistance + 1e-3f) << where;
            if (align == VirtualCameraFitAlign::Top)
                EXPECT_NEAR(highest, (1.0f - padding.w) * h, 1.5f) << where;
            else
                EXPECT_NEAR(lowest, padding.z * h, 1.5f) << where;
        }
    }
}

TEST_F(VirtualCameraFitTest, NarrowerScreensWidenMoreAndModeNoneKeepsTheAuthoredLens) {
    VirtualCamera* v = View("View", VirtualCameraFitMode::WidenFieldOfView);
    float previous = 0.0f;
    for (const Shape& s : {SHAPES[3], SHAPES[0], SHAPES[1], SHAPES[2]}) {  // 3:4 .. 9:20
        SetScreen(s.width, s.height);
        e.StepFrames(1, 0.02f);
        EXPECT_GT(camera->fieldOfView, previous) << s.name;
        previous = camera->fieldOfView;
    }
    v->fit.mode = VirtualCameraFitMode::None;
    e.StepFrames(1, 0.02f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
}

TEST_F(VirtualCameraFitTest, SafeAreaInsetsAreKeptClearLikePadding) {
    VirtualCamera* v = View("View", VirtualCameraFitMode::WidenFieldOfView);
    SetScreen(1080, 2400);
    e.Screen().safeAreaInsets = {.left = 80.0f, .right = 60.0f, .bottom = 100.0f, .top = 240.0f};
    e.StepFrames(1, 0.02f);
    ExpectBoxInside(*v, {80.0f / 1080.0f, 60.0f / 1080.0f, 100.0f / 2400.0f, 240.0f / 2400.0f}, "with insets");
    const float withInsets = camera->fieldOfView;
    e.Screen().safeAreaInsets = {};
    e.StepFrames(1, 0.02f);
    EXPECT_LT(camera->fieldOfView, withInsets - 0.5f) << "the insets asked for more room";
}

TEST_F(VirtualCameraFitTest, TheBoxFollowsTheLookAtTarget) {
    VirtualCamera* v = View("View", VirtualCameraFitMode::PullBack);
    GameObject* target = e.ActiveScene().CreateObject("Target");
    target->transform()->SetPosition({30, 0, 10});
    v->SetLookAt(target->transform());
    v->aimMode = VirtualCameraAimMode::LookAt;
    v->fit.centre = {0, 0, 0};
    SetScreen(540, 960);
    e.StepFrames(1, 0.02f);
    const auto corners = v->FitCorners();
    EXPECT_FLOAT_EQ(corners[0].x, 26.0f);
    EXPECT_FLOAT_EQ(corners[7].x, 34.0f);
    ExpectBoxInside(*v, glm::vec4(0.0f), "looking at the target");
}

TEST_F(VirtualCameraFitTest, BlendsRunBetweenFittedViewsAndEndOnTheFittedView) {
    SetScreen(780, 1688);
    VirtualCamera* a = View("A", VirtualCameraFitMode::WidenFieldOfView, 10);
    e.StepFrames(1, 0.1f);
    const float fittedA = camera->fieldOfView;
    VirtualCamera* b = View("B", VirtualCameraFitMode::WidenFieldOfView, 5);
    b->fit.size = {10, 4, 2};  // wider: needs a wider lens still
    b->SetPriority(20);
    e.StepFrames(1, 0.1f);  // the change is seen: the old view shows
    e.StepFrames(5, 0.1f);  // half way
    EXPECT_TRUE(brain->IsBlending());
    const float mid = camera->fieldOfView;
    e.StepFrames(10, 0.1f);
    EXPECT_FALSE(brain->IsBlending());
    const float fittedB = camera->fieldOfView;
    EXPECT_GT(fittedB, fittedA + 5.0f);
    EXPECT_GT(mid, fittedA + 1.0f);
    EXPECT_LT(mid, fittedB - 1.0f);
    ExpectBoxInside(*b, glm::vec4(0.0f), "after the blend");
    (void)a;
}

TEST_F(VirtualCameraFitTest, BadFitDataGivesAViewNotACrash) {
    VirtualCamera* v = View("View", VirtualCameraFitMode::WidenFieldOfView);
    v->fit.padding = {0.9f, 0.9f, -3.0f, 2.0f};  // more than the whole screen
    v->fit.maxFieldOfView = 500.0f;
    SetScreen(540, 960);
    e.StepFrames(1, 0.02f);
    EXPECT_TRUE(std::isfinite(camera->fieldOfView));
    EXPECT_LT(camera->fieldOfView, 180.0f);
    v->fit.mode = VirtualCameraFitMode::PullBack;
    v->fit.centre = {0, 0, -10};  // behind the camera
    e.StepFrames(1, 0.02f);
    EXPECT_TRUE(std::isfinite(camera->transform()->Position().z));
    EXPECT_LE(camera->transform()->Position().z, 0.0f);
}

}  // namespace
