// Picking with the default picker: the physics world's ray cast against real colliders.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SelectByFinger.h"
#include "engine/input/Selectable.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

class PhysicsPickingTest : public ::testing::Test {
protected:
    PhysicsPickingTest() {
        e.ActiveScene().CreateObject("TouchInput")->AddComponent<TouchInput>();
        GameObject* cam = e.ActiveScene().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 8, -8});
        cam->transform()->LookAt(glm::vec3(0.0f));
        camera = cam->AddComponent<Camera>();
        rule = e.ActiveScene().CreateObject("Select")->AddComponent<SelectByFinger>();
    }
    // A selectable root whose box collider sits on a child.
    Selectable* Box(const char* name, glm::vec3 at, int layer = 0) {
        GameObject* root = e.ActiveScene().CreateObject(name);
        root->transform()->SetPosition(at);
        GameObject* body = e.ActiveScene().CreateObject("Body", root);
        body->SetLayer(layer);
        body->AddComponent<BoxCollider>();
        return root->AddComponent<Selectable>();
    }
    void TapAndStep(glm::vec3 world) {
        input.InjectPress(0, glm::vec2(camera->WorldToScreenPoint(world)));
        e.Step(1.0f / 60.0f);
    }

    Engine e;
    InputSystem& input = e.GetSystem<InputSystem>();
    Camera* camera = nullptr;
    SelectByFinger* rule = nullptr;
};

TEST_F(PhysicsPickingTest, FingerOverAColliderSelectsItsParentsSelectable) {
    Selectable* box = Box("Box", {1, 0, 1});
    TapAndStep({1, 0, 1});
    EXPECT_TRUE(box->IsSelected());
    input.InjectRelease(0);
    e.Step(1.0f / 60.0f);
    EXPECT_FALSE(box->IsSelected());
    TapAndStep({3, 0, 1});  // beside the box
    EXPECT_FALSE(box->IsSelected());
}

TEST_F(PhysicsPickingTest, TheNearestColliderWinsAndMaskedLayersAreSeenThrough) {
    // Both on the line of sight through the far box's centre; the near one is in front.
    const glm::vec3 farAt{0, 0, 2};
    const glm::vec3 nearAt = glm::mix(camera->transform()->Position(), farAt, 0.5f);
    Selectable* farBox = Box("Far", farAt);
    Selectable* nearBox = Box("Near", nearAt, 5);
    TapAndStep(farAt);
    EXPECT_TRUE(nearBox->IsSelected());
    EXPECT_FALSE(farBox->IsSelected());
    input.InjectRelease(0);
    e.Step(1.0f / 60.0f);

    rule->layerMask = ~(1 << 5);
    TapAndStep(farAt);
    EXPECT_TRUE(farBox->IsSelected());
    EXPECT_FALSE(nearBox->IsSelected());
}

TEST_F(PhysicsPickingTest, AColliderWithoutSelectableInFrontHidesTheOneBehind) {
    // A plain collider in front hides the selectable behind it: the closest hit has no selectable.
    const glm::vec3 farAt{0, 0, 2};
    Selectable* farBox = Box("Far", farAt);
    GameObject* wall = e.ActiveScene().CreateObject("Wall");
    wall->transform()->SetPosition(glm::mix(camera->transform()->Position(), farAt, 0.5f));
    wall->AddComponent<SphereCollider>();
    TapAndStep(farAt);
    EXPECT_FALSE(farBox->IsSelected());
}

}  // namespace
