// Finger notifications: which fire on which frame, their order, and the TouchInput gate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputTestScene.h"
#include "engine/input/FingerDownDetector.h"

using namespace engine;
using input_test::InputTestScene;

namespace {

class TouchNotificationTest : public ::testing::Test {
protected:
    TouchNotificationTest() {
        TouchInput::OnFingerDown().Add([this](Finger* f) { Note("down", f); });
        TouchInput::OnFingerUpdate().Add([this](Finger* f) { Note("update", f); });
        TouchInput::OnFingerUp().Add([this](Finger* f) { Note("up", f); });
    }
    void Note(const char* what, Finger* f) {
        events.push_back(std::string(what) + std::to_string(f->Index()));
    }
    std::vector<std::string> StepAndTake() {
        s.Step();
        return std::exchange(events, {});
    }

    std::vector<std::string> events;  // before the scene: listeners still run while it is torn down
    InputTestScene s;
};

using V = std::vector<std::string>;

TEST_F(TouchNotificationTest, EveryActiveFingerEveryFrameInIndexOrder) {
    s.input.InjectPress(2, {10, 10});
    s.input.InjectPress(0, {20, 20});
    EXPECT_EQ(StepAndTake(), (V{"down0", "update0", "down2", "update2"}));
    EXPECT_EQ(StepAndTake(), (V{"update0", "update2"}));  // held still: updates all the same
    s.input.InjectRelease(2);
    EXPECT_EQ(StepAndTake(), (V{"update0", "update2", "up2"}));
    s.input.InjectRelease(0);
    EXPECT_EQ(StepAndTake(), (V{"update0", "up0"}));
    EXPECT_EQ(StepAndTake(), V{});
}

TEST_F(TouchNotificationTest, GateClosedWithoutAnEnabledTouchInput) {
    s.touch->SetEnabled(false);
    EXPECT_FALSE(TouchInput::IsGateOpen());
    s.input.InjectPress(0, {10, 10});
    EXPECT_EQ(StepAndTake(), V{});
    // Reopened while the finger is held: updates resume, the missed press is not replayed.
    s.touch->SetEnabled(true);
    EXPECT_EQ(StepAndTake(), V{"update0"});
    // A deactivated object closes the gate too.
    s.touchObject->SetActive(false);
    s.input.InjectRelease(0);
    EXPECT_EQ(StepAndTake(), V{});
    // The legacy API is not gated.
    EXPECT_TRUE(s.input.GetMouseButtonUp(0));
}

TEST_F(TouchNotificationTest, ListenerClosingTheGateStopsLaterNotifications) {
    TouchInput::OnFingerDown().Add([this](Finger*) { s.touch->SetEnabled(false); });
    s.input.InjectPress(0, {1, 1});
    s.input.InjectPress(1, {2, 2});
    EXPECT_EQ(StepAndTake(), V{"down0"});
}

TEST_F(TouchNotificationTest, FingerDownDetectorFiresOnPressOnlyAndHonoursTheUIHook) {
    GameObject* go = s.Create("Detector");
    auto* detector = go->AddComponent<FingerDownDetector>();
    std::vector<int> fingers;
    detector->OnFinger.AddListener([&](Finger* f) { fingers.push_back(f->Index()); });
    s.input.SetPointerOverUIQuery([](glm::vec2 p) { return p.y > 1000.0f; });

    s.input.InjectPress(0, {10, 10});
    s.input.InjectPress(1, {10, 1500});  // over the UI
    s.Step();
    s.Step();
    EXPECT_EQ(fingers, std::vector<int>{0});
    EXPECT_TRUE(s.input.GetFinger(1)->StartedOverGui());

    detector->ignoreStartedOverGui = false;
    s.input.InjectRelease(0);
    s.input.InjectRelease(1);
    s.Step();
    s.input.InjectPress(1, {10, 1500});
    s.Step();
    EXPECT_EQ(fingers, (std::vector<int>{0, 1}));

    detector->SetEnabled(false);  // what the level flow does outside a run
    s.input.InjectPress(2, {5, 5});
    s.Step();
    EXPECT_EQ(fingers, (std::vector<int>{0, 1}));
}

}  // namespace
