#pragma once
// A headless engine with helpers to build colliders and bodies in a line, step fixed steps and
// read a journal of contact callbacks ("<receiver> <Event> <other>").
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using Journal = std::vector<std::string>;

// Writes every contact callback its object receives into a journal.
class ContactRecorder : public engine::Component {
public:
    Journal* journal = nullptr;
    std::function<void(engine::Collider&)> onTriggerEnter;  // runs after the entry is written
    engine::Collision lastEnter;

    void OnTriggerEnter(engine::Collider& o) override {
        Note("TriggerEnter", o);
        if (onTriggerEnter) onTriggerEnter(o);
    }
    void OnTriggerStay(engine::Collider& o) override { Note("TriggerStay", o); }
    void OnTriggerExit(engine::Collider& o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const engine::Collision& c) override {
        lastEnter = c;
        Note("CollisionEnter", *c.collider);
    }
    void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", *c.collider); }

private:
    void Note(const char* what, engine::Collider& other) {
        if (journal) journal->push_back(gameObject()->Name() + " " + what + " " + other.gameObject()->Name());
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    Journal journal;  // before the engine: its teardown still delivers exits into the journal
    engine::Engine e;

    engine::PhysicsWorld& World() { return e.GetSystem<engine::PhysicsWorld>(); }

    engine::GameObject* Object(const std::string& name, glm::vec3 position,
                               engine::GameObject* parent = nullptr) {
        engine::GameObject* go = e.ActiveScene().CreateObject(name, parent);
        go->transform()->SetPosition(position);
        return go;
    }
    engine::BoxCollider* Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                             bool trigger = false, engine::GameObject* parent = nullptr) {
        auto* box = Object(name, position, parent)->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    engine::SphereCollider* Sphere(const std::string& name, glm::vec3 position, float radius = 0.5f,
                                   bool trigger = false, engine::GameObject* parent = nullptr) {
        auto* sphere = Object(name, position, parent)->AddComponent<engine::SphereCollider>();
        sphere->radius = radius;
        sphere->isTrigger = trigger;
        return sphere;
    }
    engine::Rigidbody* Body(engine::GameObject* go, bool kinematic) {
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->isKinematic = kinematic;
        return rb;
    }
    ContactRecorder* Record(engine::GameObject* go) {
        auto* r = go->AddComponent<ContactRecorder>();
        r->journal = &journal;
        return r;
    }
    // Runs n frames of exactly one fixed step each.
    void Fixed(int n = 1) {
        for (int i = 0; i < n; ++i) e.Step(e.Time().fixedDeltaTime);
    }
    // The journal so far, emptied.
    Journal Take() {
        Journal out;
        out.swap(journal);
        return out;
    }
};

}  // namespace physics_test
