// Finger, touch, mouse and key states over frames, driven through the injection API.
#include <gtest/gtest.h>

#include "InputTestScene.h"
#include "engine/input/Input.h"

using namespace engine;
using input_test::InputTestScene;

namespace {

// Each test follows one pattern: inject events, step one frame, then read the state. Injected
// events are queued, so nothing is visible until the step, and the down and up flags last for one
// frame.
class FingerStateTest : public ::testing::Test {
protected:
    InputTestScene s;
};

TEST_F(FingerStateTest, FingerFromPressThroughReleaseToGone) {
    s.input.InjectPress(1, {100, 200});
    s.Step();
    Finger* f = s.input.GetFinger(1);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsDown());
    EXPECT_TRUE(f->IsSet());
    EXPECT_FALSE(f->IsUp());
    EXPECT_EQ(f->StartScreenPosition(), glm::vec2(100, 200));
    EXPECT_EQ(f->ScreenDelta(), glm::vec2(0, 0));
    // Age counts from the press frame, which is itself 0, and grows by one frame's time with each
    // step.
    EXPECT_FLOAT_EQ(f->Age(), 0.0f);

    s.input.InjectMove(1, {130, 180});
    s.input.InjectMove(1, {140, 170});  // moves within a frame coalesce
    s.Step();
    EXPECT_FALSE(f->IsDown());
    EXPECT_TRUE(f->IsSet());
    EXPECT_EQ(f->LastScreenPosition(), glm::vec2(100, 200));
    EXPECT_EQ(f->ScreenPosition(), glm::vec2(140, 170));
    // Measured from the previous frame's position to the last move: 140 - 100 = 40 and 170 - 200 =
    // -30.
    EXPECT_EQ(f->ScreenDelta(), glm::vec2(40, -30));
    // Measured from the press position instead; the two agree here because this is the first frame
    // with movement.
    EXPECT_EQ(f->SwipeScreenDelta(), glm::vec2(40, -30));
    EXPECT_NEAR(f->Age(), 1.0f / 60.0f, 1e-6f);

    s.Step();  // held still
    // Without a new event the previous position catches up with the current one, so the delta
    // falls back to zero.
    EXPECT_EQ(f->ScreenDelta(), glm::vec2(0, 0));
    EXPECT_EQ(f->StartScreenPosition(), glm::vec2(100, 200));

    s.input.InjectRelease(1, {150, 170});
    s.Step();
    EXPECT_TRUE(f->IsUp());
    EXPECT_FALSE(f->IsSet());
    // In its release frame a finger is no longer set but still active, so code that walks the
    // active fingers gets to see the release.
    EXPECT_TRUE(f->IsActive());
    EXPECT_EQ(f->ScreenPosition(), glm::vec2(150, 170));
    EXPECT_EQ(s.input.ActiveFingers().size(), 1u);

    s.Step();
    EXPECT_FALSE(f->IsActive());
    EXPECT_FALSE(f->IsUp());
    EXPECT_TRUE(s.input.ActiveFingers().empty());
    // A pointer to a finger therefore stays usable after release, but IsActive must be checked
    // before its state means anything.
    EXPECT_EQ(s.input.GetFinger(1), f);  // the same Finger serves the index for the whole run
}

TEST_F(FingerStateTest, TouchPhasesAndMouseButtonFollowFingerZero) {
    // One row for each step: the events to inject, then what both the touch and the mouse calls
    // must report. The rows depend on each other, since the finger's state carries over from one
    // to the next.
    struct Frame {
        std::function<void(InputSystem&)> inject;
        int touchCount;
        // Compared only when there is a touch, so the last row's value is a filler.
        TouchPhase phase;
        bool held, down, up;
    };
    const std::vector<Frame> frames = {
        {[](InputSystem& in) {
             in.InjectPress(0, {10, 10});
         },
         1, TouchPhase::Began, true, true, false},
        {[](InputSystem& in) {
             in.InjectMove(0, {20, 10});
         },
         1, TouchPhase::Moved, true, false, false},
        {[](InputSystem&) {}, 1, TouchPhase::Stationary, true, false, false},
        {[](InputSystem& in) { in.InjectRelease(0); }, 1, TouchPhase::Ended, false, false, true},
        {[](InputSystem&) {}, 0, TouchPhase::Ended, false, false, false},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        frames[i].inject(s.input);
        s.Step();
        ASSERT_EQ(Input::TouchCount(), frames[i].touchCount);
        // Asking for a touch when there is none would be out of range and log an error.
        if (frames[i].touchCount > 0) {
            EXPECT_EQ(Input::GetTouch(0).phase, frames[i].phase);
            EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
        }
        EXPECT_EQ(Input::GetMouseButton(0), frames[i].held);
        EXPECT_EQ(Input::GetMouseButtonDown(0), frames[i].down);
        EXPECT_EQ(Input::GetMouseButtonUp(0), frames[i].up);
        EXPECT_EQ(Input::GetKey(KeyCode::Mouse0), frames[i].held);
    }
    EXPECT_EQ(Input::MousePosition(), glm::vec3(20, 10, 0));  // the mouse stays where finger 0 lifted
}

TEST_F(FingerStateTest, TouchesAreListedInFingerOrder) {
    // Finger 3 is pressed first but listed second. GetTouch takes a position in this list, not a
    // finger's index, which is why position 1 returns finger 3.
    s.input.InjectPress(3, {30, 30});
    s.input.InjectPress(0, {1, 1});
    s.Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    Log::SetConsoleEnabled(false);
    // A position past the end gives a touch with fingerId -1 and logs an error instead of failing.
    EXPECT_EQ(Input::GetTouch(2).fingerId, -1);
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(s.e.LogRecords().Contains(LogLevel::Error, "out of range"));
}

// A press and release of one finger are never merged into one frame, as code polling once per
// frame would miss the tap. The queue spreads over three steps: press with its move, release, then
// the second press.
TEST_F(FingerStateTest, TapBetweenTwoFramesIsDownThenUp) {
    s.input.InjectPress(0, {5, 5});
    s.input.InjectMove(0, {6, 5});
    s.input.InjectRelease(0);
    s.input.InjectPress(0, {50, 50});  // a second tap waits behind the first
    s.Step();
    Finger* f = s.input.GetFinger(0);
    EXPECT_TRUE(f->IsDown());
    EXPECT_FALSE(f->IsUp());
    // The move was queued before the release, so it joins the press frame.
    EXPECT_EQ(f->ScreenPosition(), glm::vec2(6, 5));
    s.Step();
    EXPECT_TRUE(f->IsUp());
    // A release without a position lifts the finger where it last was.
    EXPECT_EQ(f->ScreenPosition(), glm::vec2(6, 5));
    s.Step();
    EXPECT_TRUE(f->IsDown());
    EXPECT_EQ(f->StartScreenPosition(), glm::vec2(50, 50));
}

TEST_F(FingerStateTest, MisusedFingerEventsAreLoggedAndHarmless) {
    Log::SetConsoleEnabled(false);
    s.input.InjectRelease(2);
    s.input.InjectPress(-1, {0, 0});
    s.Step();
    s.input.InjectPress(4, {1, 1});
    // Finger 4 must already be down before the second press arrives, so the first one gets a step
    // of its own.
    s.Step();
    s.input.InjectPress(4, {9, 9});  // already down: a move
    s.Step();
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(s.e.LogRecords().Contains(LogLevel::Warning, "finger 2 released while not down"));
    EXPECT_TRUE(s.e.LogRecords().Contains(LogLevel::Error, "negative"));
    EXPECT_TRUE(s.e.LogRecords().Contains(LogLevel::Warning, "finger 4 pressed while already down"));
    EXPECT_EQ(s.input.GetFinger(4)->ScreenPosition(), glm::vec2(9, 9));
    // Only finger 4 counts; the stray release and the negative index created no touch.
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(FingerStateTest, KeysDownHeldUpAndAQuickTapSpansTwoFrames) {
    s.input.InjectKey(KeyCode::LeftShift, true);
    s.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    // Key repeat must not raise the down flag again, or one long press would act many times.
    s.input.InjectKey(KeyCode::LeftShift, true);  // a repeat while held changes nothing
    s.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    s.input.InjectKey(KeyCode::LeftShift, false);
    s.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));

    s.input.InjectKey(KeyCode::Escape, true);
    s.input.InjectKey(KeyCode::Escape, false);
    s.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // The release is held back to the next step, so the key counts as pressed for one whole frame
    // even though both events came together.
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    s.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

// Only button 0 doubles as a finger. Button 1 has its own state, so it adds no touch and leaves
// button 0 up.
TEST_F(FingerStateTest, OtherMouseButtonsAreSeparateFromFingerZero) {
    s.input.InjectMouseButton(1, true);
    s.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::TouchCount(), 0);
    s.input.InjectMouseButton(1, false);
    s.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(FingerStateTest, MouseMovesWithoutPressingAndDrivesTheMouseAxis) {
    s.input.InjectMouseMove({100, 100});
    // Gives the mouse a known position, so the next move has a definite delta of (30, -10).
    s.Step();
    s.input.InjectMouseMove({130, 90});
    s.Step();
    EXPECT_EQ(Input::MousePosition(), glm::vec3(130, 90, 0));
    EXPECT_EQ(Input::TouchCount(), 0);
    // The axis is a tenth of the movement in pixels: 30 gives 3, and -10 gives -1 below.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
    s.Step();
    // The axis reports movement within the frame, so it is zero as soon as the mouse rests.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    // A press of button 0 presses finger 0 where the mouse is.
    s.input.InjectMouseButton(0, true);
    s.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(130, 90));
}

TEST_F(FingerStateTest, KeyboardAxesAndUnknownAxis) {
    s.input.InjectKey(KeyCode::LeftArrow, true);
    s.input.InjectKey(KeyCode::W, true);
    s.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    Log::SetConsoleEnabled(false);
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
    // Asked twice on purpose: an unknown axis reads as 0 and is logged once per name, so code
    // polling it each frame doesn't flood the log.
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(s.e.LogRecords().Count(LogLevel::Error, "\"Jump\""), 1);
}

TEST(KeyCodeNames, RoundTripThroughNames) {
    for (KeyCode k :
         {KeyCode::A, KeyCode::Z, KeyCode::Alpha0, KeyCode::Alpha9, KeyCode::F12, KeyCode::LeftShift,
          KeyCode::LeftControl, KeyCode::Escape, KeyCode::Mouse2, KeyCode::None})
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    EXPECT_EQ(KeyCodeName(KeyCode::S), "S");
    // An unknown name gives the same result as the name of None, so a caller can't tell the two
    // apart by the result alone.
    EXPECT_EQ(KeyCodeFromName("NoSuchKey"), KeyCode::None);
}

}  // namespace
