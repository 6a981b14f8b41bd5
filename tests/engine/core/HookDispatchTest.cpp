// Which components the engine dispatches FixedUpdate / Update / LateUpdate / OnGUI to: only
// those whose class overrides the hook, however the override is declared, on every compiler.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/ComponentHooks.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"

using namespace engine;
using Hooks = engine::detail::ComponentHooks;

namespace {

// Small component classes, each with a different set of overrides, are checked twice: at compile
// time through the bit mask that Hooks::Of gives for a class, and at run time through the lengths
// of the engine's four dispatch lists. How a component is added matters: AddComponent and the type
// registry know its class, while a bare instance handed to AddComponentInstance does not tell it
// and lands in every list. The classes share two global counters, which show that being listed
// leads to one call per frame.
int g_updates = 0;
int g_lateUpdates = 0;

class NoHooks : public Component {
protected:
    void Start() override {}  // other overrides do not count
};
class PublicUpdate : public Component {
public:
    void Update() override { ++g_updates; }
};
// Private access does not stop a virtual call through Component, but outside code cannot name
// PrivateUpdate::Update, so detection must not depend on naming it.
class PrivateUpdate : public Component {
private:
    void Update() override { ++g_updates; }
};
// Overridden in a base between Component and the class.
class LateBase : public Component {
protected:
    void LateUpdate() override { ++g_lateUpdates; }
};
// Declares nothing itself; the inherited override must still count.
class LateLeaf : public LateBase {};
class FixedAndGui : public Component {
protected:
    void FixedUpdate() override {}
    void OnGUI() override {}
};

// Turns a hook's number into its mask bit, for example 2 into 4. The cast is needed because the
// shift yields an unsigned int.
constexpr uint8_t Bit(int hook) {
    return static_cast<uint8_t>(1u << hook);
}

static_assert(Hooks::Of<NoHooks>() == 0);
static_assert(Hooks::Of<PublicUpdate>() == Bit(Hooks::UPDATE));
static_assert(Hooks::Of<PrivateUpdate>() == Bit(Hooks::UPDATE));
static_assert(Hooks::Of<LateLeaf>() == Bit(Hooks::LATE_UPDATE));
static_assert(Hooks::Of<FixedAndGui>() == (Bit(Hooks::FIXED_UPDATE) | Bit(Hooks::ON_GUI)));

class HookDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        // Each test gets a new fixture, but globals keep their values between tests.
        g_updates = g_lateUpdates = 0;
    }
    // In order: FixedUpdate, Update, LateUpdate, OnGUI.
    std::array<size_t, 4> Lists() const {
        return {engine.DispatchListSize(0), engine.DispatchListSize(1), engine.DispatchListSize(2),
                engine.DispatchListSize(3)};
    }
    GameObject* NewObject() { return engine.ActiveScene().CreateObject("o"); }
    engine::Engine engine;
};

TEST_F(HookDispatchTest, OnlyComponentsThatOverrideAHookAreInItsList) {
    NewObject()->AddComponent<NoHooks>();
    NewObject()->AddComponent<NoHooks>();
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // array type and braces.
    EXPECT_EQ(Lists(), (std::array<size_t, 4>{0, 0, 0, 0}));
    NewObject()->AddComponent<PublicUpdate>();
    NewObject()->AddComponent<PrivateUpdate>();
    NewObject()->AddComponent<LateLeaf>();
    NewObject()->AddComponent<FixedAndGui>();
    // FixedAndGui accounts for the first and last 1, the two Update classes for the 2, and
    // LateLeaf for the third entry.
    EXPECT_EQ(Lists(), (std::array<size_t, 4>{1, 2, 1, 1}));

    engine.StepFrames(3);
    EXPECT_EQ(g_updates, 2 * 3);  // both Update overrides, public and private, run every frame
    EXPECT_EQ(g_lateUpdates, 3);
}

TEST_F(HookDispatchTest, ComponentsMadeByTheTypeRegistryKnowTheirHooks) {
    TypeRegistry registry;
    registry.Component<NoHooks>("NoHooks", "hook_test");
    registry.Component<PrivateUpdate>("PrivateUpdate", "hook_test");
    GameObject* go = NewObject();
    // NewComponent returns a raw pointer, so it is wrapped at once to give it an owner.
    go->AddComponentInstance(std::unique_ptr<Component>(registry.Find<NoHooks>()->NewComponent()));
    EXPECT_EQ(Lists(), (std::array<size_t, 4>{0, 0, 0, 0}));
    go->AddComponentInstance(std::unique_ptr<Component>(registry.Find<PrivateUpdate>()->NewComponent()));
    EXPECT_EQ(Lists(), (std::array<size_t, 4>{0, 1, 0, 0}));
    engine.Step(1.0f / 60);
    EXPECT_EQ(g_updates, 1);
}

TEST_F(HookDispatchTest, AComponentOfUnknownClassGetsEveryHook) {
    // make_unique yields only a Component pointer to the engine, with no record of the class.
    // Listing it everywhere costs some calls to inherited hooks, whereas leaving it out would lose
    // its Update.
    NewObject()->AddComponentInstance(std::make_unique<PublicUpdate>());
    EXPECT_EQ(Lists(), (std::array<size_t, 4>{1, 1, 1, 1}));
    engine.Step(1.0f / 60);
    EXPECT_EQ(g_updates, 1);
}

TEST_F(HookDispatchTest, DestroyedComponentsLeaveTheirLists) {
    GameObject* a = NewObject();
    a->AddComponent<FixedAndGui>();
    NewObject()->AddComponent<FixedAndGui>();
    engine.Destroy(a);
    engine.Step(1.0f / 60);
    // Read after a step has followed Destroy; the second object's component keeps its place in
    // both lists.
    EXPECT_EQ(Lists(), (std::array<size_t, 4>{1, 0, 0, 1}));
}

}  // namespace
