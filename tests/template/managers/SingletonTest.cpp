/*
 * Checks how Singleton finds, creates and forgets its one instance, with a small counting
 * component as the subject. Request reports what is registered, Instance also searches the scene,
 * and ForceRequest creates an object when there is none. A registration must end with its instance
 * or its engine, so each test builds its own Engine before the first static call.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "template/managers/Singleton.h"

using namespace engine;
using TamberTemplate::Managers::Singleton;

namespace {
class Manager : public Singleton<Manager> {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};
struct Extra : Component {};
}  // namespace

TEST(SingletonTest, RequestWarnsWithoutSearchingInstanceSearches) {
    Engine e;
    GameObject* inactive = e.ActiveScene().CreateObject("holder");
    inactive->SetActive(false);  // not created yet
    Manager* m = inactive->AddComponent<Manager>();
    EXPECT_EQ(Manager::Request(), nullptr);
    EXPECT_TRUE(e.LogRecords().Contains(LogLevel::Warning, "There is no instance of Manager in the scene"));
    EXPECT_EQ(Manager::Instance(), nullptr);  // inactive objects are not searched
    inactive->SetActive(true);
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(Manager::Request(), m);
}

TEST(SingletonTest, ASecondInstanceDestroysItsWholeObject) {
    Engine e;
    Manager* first = e.ActiveScene().CreateObject("first")->AddComponent<Manager>();
    GameObject* second = e.ActiveScene().CreateObject("second");
    second->AddComponent<Extra>();
    second->AddComponent<Manager>();
    // The Ref reads as empty once the object is destroyed, where the raw pointer would dangle.
    Ref<GameObject> secondRef(second);
    e.StepFrames(2);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_GT(first->updates, 0);
}

TEST(SingletonTest, ForceRequestCreatesOnceAndDestroyedInstancesReadAsNone) {
    Engine e;
    Manager* a = Manager::ForceRequest();
    Manager* b = Manager::ForceRequest();
    EXPECT_EQ(a, b);
    // One object after two calls shows that the second call reused the first manager.
    EXPECT_EQ(e.ActiveScene().ObjectCount(), 1);
    e.DestroyImmediate(a->gameObject());
    EXPECT_EQ(Manager::Request(), nullptr);
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_NE(Manager::ForceRequest(), nullptr);
}

TEST(SingletonTest, ANewEngineStartsWithoutARegistration) {
    {
        // The inner scope ends this engine, with its manager still alive, before the next is
        // built.
        Engine e;
        Manager::ForceRequest();
    }
    Engine e2;
    EXPECT_EQ(Manager::Request(), nullptr);
}
