// PetPlacement: the dog and the cat wait by the house in the yard while the roof is closed and
// sit in the hall once it lifts, at spots given in the house's own space.
#include "TestLevel.h"
#include "engine/core/Scene.h"
#include "game/gameplay/PetPlacement.h"
#include "support/VectorExpect.h"

using namespace Nestwork;

namespace gameplay_test {
namespace {

class PetPlacementTest : public GameplayTest {
protected:
    PetPlacement* MakePets() {
        engine::GameObject* root = E().ActiveScene().CreateObject("Pets");
        engine::GameObject* dog = E().ActiveScene().CreateObject("Dog", root);
        engine::GameObject* cat = E().ActiveScene().CreateObject("Cat", root);
        root->SetActive(false);
        auto* pets = root->AddComponent<PetPlacement>();
        pets->dog = dog->transform();
        pets->cat = cat->transform();
        root->SetActive(true);
        return pets;
    }
};

TEST_F(PetPlacementTest, ThePetsFollowTheRoofFromTheYardIntoTheHall) {
    Build();
    PetPlacement* pets = MakePets();
    pets->dogHall.scale = 1.5f;  // smaller in the hall; the yard spot keeps the pet's own size
    Step();
    const engine::Transform& house = *HouseOf()->transform();
    EXPECT_FALSE(pets->InHall());
    test_support::ExpectNear(pets->dog->Position(), house.TransformPoint(pets->dogYard.position), 1e-4f);
    test_support::ExpectNear(pets->cat->Position(), house.TransformPoint(pets->catYard.position), 1e-4f);

    manager->SetState(GameState::House);
    Step();
    EXPECT_TRUE(pets->InHall());
    test_support::ExpectNear(pets->dog->Position(), house.TransformPoint(pets->dogHall.position), 1e-4f);
    test_support::ExpectNear(pets->cat->Position(), house.TransformPoint(pets->catHall.position), 1e-4f);
    test_support::ExpectNear(pets->dog->LocalScale(), glm::vec3(1.5f), 1e-6f);
    // Facing: the hall yaw turns the dog's forward about the house's up axis.
    const glm::vec3 forward = pets->dog->Forward();
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    EXPECT_NEAR(yaw, pets->dogHall.yaw > 180.0f ? pets->dogHall.yaw - 360.0f : pets->dogHall.yaw, 0.1f);

    manager->SetState(GameState::Vehicle);
    Step();
    EXPECT_FALSE(pets->InHall());
    test_support::ExpectNear(pets->cat->Position(), house.TransformPoint(pets->catYard.position), 1e-4f);
}

}  // namespace
}  // namespace gameplay_test
