// Selectables picked by a finger through the main camera: select, select-up and deselect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestScene.h"
#include "engine/input/SelectByFinger.h"
#include "engine/input/Selectable.h"

using namespace engine;
using input_test::InputTestScene;

namespace {

// Presses and lifts injected fingers over two selectables, A at x -3 and B at x 3, and compares
// what their listeners wrote to one shared event list. A tap turns a world point into screen
// pixels for the press; the scene's picker then hits a sphere on a child object, and the selection
// lands on the Selectable of its parent. Tap and Lift each step a frame after injecting, so the
// events they cause are already in the list when they return.
class SelectionTest : public ::testing::Test {
protected:
    SelectionTest() {
        rule = s.Create("Select")->AddComponent<SelectByFinger>();
        a = MakeSelectable("A", {-3, 0, 0});
        b = MakeSelectable("B", {3, 0, 0});
    }
    // A selectable root with a pickable child (the collider lives on the child).
    Selectable* MakeSelectable(const char* name, glm::vec3 at) {
        GameObject* root = s.Create(name);
        root->transform()->SetPosition(at);
        GameObject* part = s.Create("Part", root);
        part->transform()->SetLocalPosition({0, 0, 0});
        // Radius 1 leaves a gap between the two spheres, and the ray through {10, 0, 10} passes
        // more than 5 units from B's centre, so a tap there hits nothing.
        s.spheres.push_back({part, 1.0f});
        auto* sel = root->AddComponent<Selectable>();
        // The listeners outlive this call, so each captures its own copy of the name.
        const std::string n = name;
        sel->OnSelected.AddListener(
            [this, n](Finger* f) { events.push_back(n + ".selected" + FingerName(f)); });
        sel->OnSelectUp.AddListener([this, n](Finger* f) { events.push_back(n + ".up" + FingerName(f)); });
        sel->OnDeselected.AddListener([this, n] { events.push_back(n + ".deselected"); });
        return sel;
    }
    // A selection made from code has no finger and is written with a dash, as in A.selected-.
    static std::string FingerName(Finger* f) { return f ? std::to_string(f->Index()) : "-"; }
    void Tap(int finger, glm::vec3 world) {
        s.input.InjectPress(finger, s.ScreenOf(world));
        s.Step();
    }
    void Lift(int finger) {
        s.input.InjectRelease(finger);
        s.Step();
    }

    std::vector<std::string> events;  // before the scene: listeners still run while it is torn down
    InputTestScene s;
    SelectByFinger* rule = nullptr;
    Selectable* a = nullptr;
    Selectable* b = nullptr;
};

using V = std::vector<std::string>;

TEST_F(SelectionTest, FingerSelectsTheSelectableUnderItThenSelectUpAndDeselectOnLift) {
    Tap(0, {-3, 0.5f, 0});
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
    EXPECT_EQ(a->SelectingFinger(), s.input.GetFinger(0));
    EXPECT_EQ(events, V{"A.selected0"});
    s.Step();  // held: nothing new
    EXPECT_EQ(events, V{"A.selected0"});
    Lift(0);
    // Select-up comes before deselect and still carries the finger, which is cleared by the time
    // the lift is over.
    EXPECT_EQ(events, (V{"A.selected0", "A.up0", "A.deselected"}));
    EXPECT_FALSE(a->IsSelected());
    EXPECT_EQ(a->SelectingFinger(), nullptr);
}

TEST_F(SelectionTest, OnlyTheSelectingFingerEndsTheSelection) {
    Tap(0, {-3, 0, 0});
    Tap(1, {10, 0, 10});  // nothing there
    Lift(1);
    EXPECT_TRUE(a->IsSelected());
    Lift(0);
    EXPECT_FALSE(a->IsSelected());
}

TEST_F(SelectionTest, TwoFingersHoldTwoSelectionsWhenOthersAreKept) {
    // With this flag on, the press on B would end A's selection.
    rule->deselectOthersOnSelect = false;
    Tap(0, {-3, 0, 0});
    Tap(1, {3, 0, 0});
    EXPECT_TRUE(a->IsSelected());
    EXPECT_TRUE(b->IsSelected());
    Lift(1);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_FALSE(b->IsSelected());
}

TEST_F(SelectionTest, WithoutDeselectOnUpTheSelectionStaysUntilANewOne) {
    // The lift still fires select-up and clears the selecting finger; just the deselect is held
    // back.
    a->deselectOnUp = false;
    Tap(0, {-3, 0, 0});
    Lift(0);
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(a->SelectingFinger(), nullptr);
    Tap(0, {10, 0, 10});  // nothing: kept (deselectWithNothing is off)
    Lift(0);
    EXPECT_TRUE(a->IsSelected());
    Tap(0, {3, 0, 0});
    // The old selection ends before the new one is announced.
    EXPECT_EQ(events, (V{"A.selected0", "A.up0", "A.deselected", "B.selected0"}));

    rule->deselectWithNothing = true;
    b->deselectOnUp = false;
    Lift(0);
    Tap(0, {10, 0, 10});
    EXPECT_FALSE(b->IsSelected());
}

TEST_F(SelectionTest, DisabledOrUnpickableSelectablesAreNotSelected) {
    a->SetEnabled(false);
    Tap(0, {-3, 0, 0});
    EXPECT_FALSE(a->IsSelected());
    Lift(0);
    // A finger that started over the UI picks nothing.
    a->SetEnabled(true);
    s.input.SetPointerOverUIQuery([](glm::vec2) { return true; });
    Tap(0, {-3, 0, 0});
    EXPECT_FALSE(a->IsSelected());
    Lift(0);
    // The query still answers true for every position, so this flag alone lets the next press
    // select.
    rule->ignoreStartedOverGui = false;
    Tap(0, {-3, 0, 0});
    EXPECT_TRUE(a->IsSelected());
}

TEST_F(SelectionTest, ClosingTheGateDeselectsAndStopsPicking) {
    Tap(0, {-3, 0, 0});
    s.touch->SetEnabled(false);
    // The deselect has already happened inside SetEnabled, with no frame stepped in between.
    EXPECT_FALSE(a->IsSelected());
    Lift(0);
    EXPECT_EQ(events, (V{"A.selected0", "A.deselected"}));  // no select-up for a dropped selection
    Tap(0, {3, 0, 0});
    EXPECT_FALSE(b->IsSelected());
}

TEST_F(SelectionTest, DestroyingASelectedObjectDeselectsItAndTheLiftIsHarmless) {
    Tap(0, {-3, 0, 0});
    engine::Destroy(a->gameObject());
    // The step carries out the deferred destruction, so the checks after it use the selection list
    // and the events and no longer touch a.
    s.Step();
    EXPECT_TRUE(s.input.Selections().empty());
    Lift(0);
    EXPECT_EQ(events, (V{"A.selected0", "A.deselected"}));
}

TEST_F(SelectionTest, SelectFromCodeHasNoFingerAndNoSelectUp) {
    EXPECT_TRUE(a->Select());
    EXPECT_FALSE(a->Select());  // already selected
    Tap(0, {-3, 0, 0});         // already selected: the finger does not take it over
    Lift(0);
    EXPECT_TRUE(a->IsSelected());
    a->Deselect();
    EXPECT_EQ(events, (V{"A.selected-", "A.deselected"}));
}

TEST_F(SelectionTest, MissingCameraIsLoggedOnceAndAnExplicitCameraNeedsNoTag) {
    Log::SetConsoleEnabled(false);
    // Tap still gets its pixels without the tag, because ScreenOf uses the scene's own camera
    // pointer.
    s.camera->gameObject()->SetTag("Untagged");
    Tap(0, {-3, 0, 0});
    Lift(0);
    Tap(0, {-3, 0, 0});
    Lift(0);
    EXPECT_EQ(s.e.LogRecords().Count(LogLevel::Warning, "no camera to pick with"), 1);
    rule->camera = s.camera;  // an explicit camera needs no tag
    Tap(0, {-3, 0, 0});
    EXPECT_TRUE(a->IsSelected());
    // The switch is static and would stay off for later tests. EXPECT failures do not leave the
    // test, so this line is reached even then.
    Log::SetConsoleEnabled(true);
}

}  // namespace
