/*
 * Checks rotations, parent and child placement, and active state against values worked out by
 * hand. Forward is +Z, right is +X and up is +Y, and a yaw of 90 degrees turns forward to +X.
 * World values are derived through the parent chain, so moving, reparenting or deactivating a
 * parent shows in its children at once, without stepping the engine.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "support/VectorExpect.h"

using namespace engine;

namespace {
// Tighter than the shared default: these values are computed exactly.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    test_support::ExpectNear(a, b, eps);
}
}  // namespace

TEST(TransformTest, EulerRoundTripsAndAxes) {
    struct Case {
        glm::vec3 euler;
    };
    for (Case c : {Case{{0, 90, 0}}, Case{{30, 45, 10}}, Case{{350, 200, 5}}, Case{{0, 0, 270}}}) {
        glm::quat q = Transform::EulerToQuat(c.euler);
        glm::vec3 back = Transform::QuatToEuler(q);
        glm::quat q2 = Transform::EulerToQuat(back);
        // Different Euler angles can give the same rotation, and q and -q are the same rotation
        // too, so the quaternions are compared by the size of their dot product, which is 1 when
        // they agree.
        EXPECT_NEAR(std::abs(glm::dot(q, q2)), 1.0f, 1e-5f)
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    }
    ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat({10, 20, 30})), {10, 20, 30});
    Engine e;
    Transform* t = e.ActiveScene().CreateObject("t")->transform();
    t->SetEulerAngles({0, 90, 0});
    ExpectNear(t->Forward(), {1, 0, 0});
    ExpectNear(t->Right(), {0, 0, -1});
    t->SetEulerAngles({90, 0, 0});  // pitch down
    ExpectNear(t->Forward(), {0, -1, 0});
}

TEST(TransformTest, HierarchyComposesAndReparentingKeepsWorldOrLocal) {
    Engine e;
    Scene& s = e.ActiveScene();
    Transform* parent = s.CreateObject("p")->transform();
    Transform* child = s.CreateObject("c")->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    child->SetPosition({10, 0, 2});

    child->SetParent(parent, true);
    ExpectNear(child->Position(), {10, 0, 2});
    // The world offset from the parent is (0, 0, 2). The parent's right axis points to -Z, so that
    // is -2 along local x, and the parent's scale of 2 halves it to -1.
    ExpectNear(child->LocalPosition(), {-1, 0, 0});
    // Keeping the world placement includes size: the parent's scale of 2 is cancelled in the
    // child's local scale.
    ExpectNear(child->LossyScale(), {1, 1, 1});
    // Scale gives (0, 0, 2), the yaw turns it to (2, 0, 0), and the parent's position adds 10.
    ExpectNear(parent->TransformPoint({0, 0, 1}), {12, 0, 0});
    ExpectNear(parent->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction is only rotated, whereas a vector is rotated and scaled; neither takes the
    // parent's position.
    ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});

    parent->SetPosition({0, 0, 0});  // children follow
    ExpectNear(child->Position(), {0, 0, 2});

    Transform* other = s.CreateObject("o")->transform();
    other->SetParent(parent, false);  // keeps local placement
    ExpectNear(other->LocalPosition(), {0, 0, 0});
    EXPECT_EQ(parent->ChildCount(), 2);
    other->SetAsFirstSibling();
    EXPECT_EQ(parent->GetChild(0), other);
    EXPECT_EQ(child->SiblingIndex(), 1);
    EXPECT_EQ(parent->Find("c"), child);

    child->SetParent(nullptr);
    ExpectNear(child->Position(), {0, 0, 2});
    // The parent and the released child are roots; other is still under the parent.
    EXPECT_EQ(s.RootObjects().size(), 2u);

    // other is a child of parent, so accepting this would make a loop that no walk up the
    // hierarchy could leave.
    parent->SetParent(other);  // a cycle is refused
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Error, "descendant"));
}

TEST(TransformTest, LookAtAndRotate) {
    Engine e;
    Transform* t = e.ActiveScene().CreateObject("t")->transform();
    t->SetPosition({0, 0, 0});
    t->LookAt(glm::vec3(0, 0, -5));
    ExpectNear(t->Forward(), {0, 0, -1});
    ExpectNear(t->Up(), {0, 1, 0});
    // glm takes w first, so this is the identity and clears what LookAt left.
    t->SetRotation(glm::quat(1, 0, 0, 0));
    t->Rotate({0, 45, 0});
    t->Rotate({0, 45, 0});
    // The two turns of 45 degrees add up to a yaw of 90.
    ExpectNear(t->Forward(), {1, 0, 0});
    ExpectNear(t->EulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST(TransformTest, DeactivatingAParentDeactivatesTheSubtree) {
    Engine e;
    GameObject* p = e.ActiveScene().CreateObject("p");
    GameObject* c = e.ActiveScene().CreateObject("c", p);
    p->SetActive(false);
    // The child's own flag is untouched; only the state combined with its ancestors changes, so it
    // can come back with its parent.
    EXPECT_TRUE(c->ActiveSelf());
    EXPECT_FALSE(c->ActiveInHierarchy());
    GameObject* loose = e.ActiveScene().CreateObject("loose");
    loose->transform()->SetParent(p->transform());
    // Reparenting alone re-evaluates the combined state, in both directions.
    EXPECT_FALSE(loose->ActiveInHierarchy());
    loose->transform()->SetParent(nullptr);
    EXPECT_TRUE(loose->ActiveInHierarchy());
}
