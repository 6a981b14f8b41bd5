// OnTrigger, OnCollision and ColliderChecker driven by real contacts of the physics world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameTypes.h"
#include "template/helper/ColliderChecker.h"
#include "template/helper/OnCollision.h"
#include "template/helper/OnTrigger.h"

using namespace TamberTemplate::Helper;

namespace {

class Relays : public ::testing::Test {
protected:
    void SetUp() override { RegisterGameTypes(); }

    engine::Engine e;
    // Names are stored instead of pointers, so the record stays readable after an object is
    // destroyed.
    std::vector<std::string> events;

    // A static 2x2x2 trigger at the origin with a relay that records its events.
    OnTrigger* Gate(std::vector<std::string> tags) {
        engine::GameObject* go = e.ActiveScene().CreateObject("Gate");
        go->AddComponent<engine::BoxCollider>()->size = glm::vec3(2.0f);
        go->GetComponent<engine::BoxCollider>()->isTrigger = true;
        auto* relay = go->AddComponent<OnTrigger>();
        for (auto& t : tags) relay->tags.push_back(Tag{t});
        relay->enter.AddListener([this](engine::GameObject* o) { events.push_back("enter " + o->Name()); });
        relay->exit.AddListener([this](engine::GameObject* o) { events.push_back("exit " + o->Name()); });
        return relay;
    }
    // A kinematic unit box far from the gate.
    engine::GameObject* Mover(const std::string& name, const std::string& tag) {
        engine::GameObject* go = e.ActiveScene().CreateObject(name);
        go->SetTag(tag);
        // The gate reaches only to x = 1, so a unit box at x = 10 starts well clear and its first
        // contact is the one a test asks for.
        go->transform()->SetPosition({10, 0, 0});
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return go;
    }
    void Enter(engine::GameObject* go) { Place(go, {0, 0, 0}); }
    void Leave(engine::GameObject* go) { Place(go, {10, 0, 0}); }
    // Moving the transform reports nothing by itself; the step lets the physics world notice the
    // change and deliver the event, so events can be checked as soon as this returns.
    void Place(engine::GameObject* go, glm::vec3 p) {
        go->transform()->SetPosition(p);
        e.Step(0.02f);  // one fixed step per frame
    }
};

TEST_F(Relays, TriggerReportsAcceptedTagsOnlyWithExactCase) {
    Gate({"Cradle", "Box"});
    engine::GameObject* plate = Mover("plate", "Cradle");
    engine::GameObject* lower = Mover("lower", "cradle");
    engine::GameObject* other = Mover("other", "Untagged");
    // Each object leaves before the next one enters, so an event from a wrongly accepted tag would
    // show up under its own name.
    for (auto* go : {plate, lower, other}) {
        Enter(go);
        Leave(go);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"enter plate", "exit plate"}));
}

TEST_F(Relays, TriggerWithoutTagsReportsNothing) {
    // An empty tag list accepts nothing; it does not mean that every tag is welcome.
    Gate({});
    engine::GameObject* plate = Mover("plate", "Untagged");
    Enter(plate);
    Leave(plate);
    EXPECT_TRUE(events.empty());
}

TEST_F(Relays, DelayIgnoresExitsUntilItHasCountedDown) {
    OnTrigger* relay = Gate({"Cradle"});
    // The first exit comes in frame 2, while the delay is still running, and is dropped. After
    // three frames 0.05 - 3 * 0.02 = -0.01, so the exit in frame 4 is reported. Entries are
    // reported throughout, and the field itself is counted down, so its starting value is used up.
    relay->delay = 0.05f;  // 2.5 frames of 0.02 s
    engine::GameObject* plate = Mover("plate", "Cradle");
    Enter(plate);
    Leave(plate);
    Enter(plate);
    Leave(plate);
    EXPECT_EQ(events, (std::vector<std::string>{"enter plate", "enter plate", "exit plate"}));
    EXPECT_LE(relay->delay, 0.0f);
}

TEST_F(Relays, IgnoredColliderIsNeverReported) {
    OnTrigger* relay = Gate({"Cradle"});
    engine::GameObject* plate = Mover("plate", "Cradle");
    // The plate's tag is accepted, so only the ignored collider can keep the events away.
    relay->AddIgnoredCollider(plate->GetComponent<engine::BoxCollider>());
    Enter(plate);
    Leave(plate);
    EXPECT_TRUE(events.empty());
}

TEST_F(Relays, DestroyOnEnterReportsOnceAndMessagesComeInOrder) {
    OnTrigger* relay = Gate({"Cradle"});
    relay->printOnTrigger = true;
    relay->destroyOnEnter = true;
    // A Ref turns false once its object is destroyed; the raw relay pointer must not be used after
    // that step.
    engine::Ref<engine::GameObject> gate = relay->gameObject();
    engine::GameObject* a = Mover("a", "Cradle");
    engine::GameObject* b = Mover("b", "Cradle");
    // Both are moved without Place, because its step would let the first one destroy the gate
    // before the second arrived. Only the number of events is checked, not which of the two came
    // first.
    a->transform()->SetPosition({0, 0, 0});
    b->transform()->SetPosition({0, 0, 0});
    e.Step(0.02f);
    EXPECT_EQ(events.size(), 1u) << "the second entry of the same step is not reported";
    EXPECT_FALSE(gate) << "gone at the end of the frame";
    EXPECT_EQ(e.LogRecords().Count(engine::LogLevel::Info, "entered to trigger"), 1);
}

TEST_F(Relays, ExitMessageFollowsTheEventAndTheDestructionRequest) {
    OnTrigger* relay = Gate({"Cradle"});
    relay->printOnTrigger = true;
    // The entry must leave the gate alive, or there would be no exit to report. The exit event
    // still reaches its listener although the same exit asks for the destruction.
    relay->destroyOnExit = true;
    engine::Ref<engine::GameObject> gate = relay->gameObject();
    engine::GameObject* plate = Mover("plate", "Cradle");
    Enter(plate);
    Leave(plate);
    EXPECT_EQ(events, (std::vector<std::string>{"enter plate", "exit plate"}));
    EXPECT_TRUE(e.LogRecords().Contains(engine::LogLevel::Info, "plate entered to trigger"));
    EXPECT_TRUE(e.LogRecords().Contains(engine::LogLevel::Info, "plate exit from trigger"));
    EXPECT_FALSE(gate);
}

TEST_F(Relays, CollisionRelayFiltersByTag) {
    engine::GameObject* wall = e.ActiveScene().CreateObject("Wall");
    wall->AddComponent<engine::BoxCollider>()->size = glm::vec3(2.0f);
    // Neither the wall nor the movers are triggers, so their contacts arrive as collisions. The
    // crate goes first, and anything it reported would stand ahead of the player's events.
    auto* relay = wall->AddComponent<OnCollision>();
    relay->tags = {"Player"};
    relay->enter.AddListener([this](engine::GameObject* o) { events.push_back("enter " + o->Name()); });
    relay->exit.AddListener([this](engine::GameObject* o) { events.push_back("exit " + o->Name()); });
    engine::GameObject* player = Mover("player", "Player");
    engine::GameObject* crate = Mover("crate", "Crate");
    Enter(crate);
    Leave(crate);
    Enter(player);
    Leave(player);
    EXPECT_EQ(events, (std::vector<std::string>{"enter player", "exit player"}));
}

TEST_F(Relays, ColliderCheckerCountsOnlyItsLayers) {
    engine::GameObject* probe = e.ActiveScene().CreateObject("Probe");
    auto* checker = probe->AddComponent<ColliderChecker>();
    // The mask has one bit per layer: 1 << 3 is 8 and matches layer 3, while layer 2 has the bit 4
    // and 4 & 8 is 0.
    checker->colliderLayer = 1 << 3;
    checker->checkRadius = 1.0f;
    engine::GameObject* rock = e.ActiveScene().CreateObject("Rock");
    rock->AddComponent<engine::SphereCollider>();
    rock->SetLayer(2);
    // The flag is refreshed while the engine steps, so each change of layer or position needs a
    // step before it is read.
    e.Step(0.02f);
    EXPECT_FALSE(checker->isThereCollider) << "a collider outside the mask";
    rock->SetLayer(3);
    e.Step(0.02f);
    EXPECT_TRUE(checker->isThereCollider);
    // Moving the rock away shows that the flag falls back to false and does not stay set after the
    // first hit.
    rock->transform()->SetPosition({5, 0, 0});
    e.Step(0.02f);
    EXPECT_FALSE(checker->isThereCollider) << "out of the sphere";
}

}  // namespace
