// Scene files set colliders and rigid bodies by the field names designers write.
#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "engine/assets/ComponentJson.h"
#include "engine/reflect/EngineTypes.h"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// Feeds JSON to ComponentFromJson for a box collider, a sphere collider and a rigid body on one
// object, then compares the live components with it. The fixture registers the engine's types
// before each test body, ahead of the first read by field name.
class PhysicsTypes : public PhysicsFixture {
protected:
    void SetUp() override { RegisterEngineTypes(); }
};

TEST_F(PhysicsTypes, ComponentsReadTheirFieldsFromSceneJson) {
    GameObject* go = Object("Cradle", {0, 0, 0});
    auto* box = go->AddComponent<BoxCollider>();
    auto* sphere = go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    std::string error;
    ASSERT_TRUE(ComponentFromJson(*box,
                                  nlohmann::ordered_json::parse(R"({"type": "BoxCollider", "enabled": false,
        "fields": {"isTrigger": true, "center": [0, 1, 0], "size": [1, 2, 3]}})"),
                                  &error))
        << error;
    // This object has neither "type" nor "enabled": the caller has already picked the component,
    // so reading succeeds with "fields" alone.
    ASSERT_TRUE(ComponentFromJson(
        *sphere, nlohmann::ordered_json::parse(R"({"fields": {"radius": 2, "center": [1, 0, 0]}})"), &error))
        << error;
    ASSERT_TRUE(ComponentFromJson(
        *rb, nlohmann::ordered_json::parse(R"({"fields": {"isKinematic": true, "useGravity": false,
        "mass": 3, "constraints": 112}})"),
        &error))
        << error;
    EXPECT_TRUE(box->isTrigger);
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_FALSE(box->IsInWorld()) << "a disabled collider leaves the world";
    EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
    EXPECT_EQ(box->size, glm::vec3(1, 2, 3));
    EXPECT_EQ(sphere->radius, 2.0f);
    EXPECT_EQ(sphere->center, glm::vec3(1, 0, 0));
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_EQ(rb->mass, 3.0f);
    // The scene holds constraints as a plain number, so 112 has to stay equal to FreezeRotation;
    // renumbering the flags would change the meaning of scenes already written.
    EXPECT_EQ(rb->constraints, FreezeRotation);
}

}  // namespace
