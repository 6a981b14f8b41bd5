// The finger simulator: a pointer image on the overlay canvas that follows the mouse while the
// follow key is held, and shrinks while the scale key is held.
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/GameTestFixture.h"
#include "template/ui/FingerSimulator.h"

namespace nestwork_test {
namespace {

using TamberTemplate::UI::FingerSimulator;

// The follow test relies on this frame time: a share of 1/6 per frame corresponds to a FollowSpeed
// of 10, as 10 / 60 = 1/6.
constexpr float DT = 1.0f / 60.0f;

class FingerSimulatorTest : public GameTest {
protected:
    // The object stays inactive while it is assembled, so the simulator first runs with its scale
    // already at 1.5, the start-up scale the tests expect it to return to. The position is set
    // after the first frame, giving every test a known start at (100, 100).
    void SetUp() override {
        GameTest::SetUp();
        engine::GameObject* canvas = E().ActiveScene().CreateObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        engine::GameObject* go = E().ActiveScene().CreateObject("Pointer", canvas);
        go->SetActive(false);
        rect = go->AddComponent<engine::ui::RectTransform>();
        rect->SetSizeDelta({100, 100});
        go->AddComponent<engine::ui::Image>();
        pointer = go->AddComponent<FingerSimulator>();
        go->transform()->SetLocalScale(glm::vec3(1.5f));
        go->SetActive(true);
        E().Step(DT);
        go->transform()->SetPosition({100, 100, 0});
        E().Step(DT);
    }
    engine::InputSystem& Input() { return E().GetSystem<engine::InputSystem>(); }
    glm::vec3 Position() { return pointer->transform()->Position(); }
    float Scale() { return pointer->transform()->LocalScale().x; }
    // Rounds to the nearest whole frame, so 0.2 s gives 12 steps even if the float division lands
    // just under 12.
    void Steps(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / DT + 0.5f); ++i) E().Step(DT);
    }

    engine::ui::RectTransform* rect = nullptr;
    FingerSimulator* pointer = nullptr;
};

TEST_F(FingerSimulatorTest, FollowsTheMouseOnlyWhileTheFollowKeyIsHeld) {
    Input().InjectMouseMove({700, 400});
    E().Step(DT);
    EXPECT_NEAR(Position().x, 100.0f, 1e-3f) << "no key, no follow";

    Input().InjectKey(engine::KeyCode::LeftShift, true);
    E().Step(DT);
    // One frame covers frame time x FollowSpeed (1/6) of the way.
    EXPECT_NEAR(Position().x, 100.0f + 600.0f / 6.0f, 0.5f);
    EXPECT_NEAR(Position().y, 100.0f + 300.0f / 6.0f, 0.5f);
    // Each frame closes a sixth of the remaining gap, so the pointer nears the mouse without
    // landing exactly on it. After 60 more frames the 500 units left in x shrink to about 0.01,
    // well within the tolerance of 1.
    Steps(1.0f);
    EXPECT_NEAR(Position().x, 700.0f, 1.0f);
    EXPECT_NEAR(Position().y, 400.0f, 1.0f);

    Input().InjectKey(engine::KeyCode::LeftShift, false);
    // The mouse moves only after the key is up, so any drift towards 200 would show that following
    // went on.
    Input().InjectMouseMove({200, 200});
    Steps(0.5f);
    EXPECT_NEAR(Position().x, 700.0f, 1.0f) << "released: the pointer stays";
}

TEST_F(FingerSimulatorTest, ShrinksWhilePressedAndComesBackToItsStartUpScale) {
    Input().InjectKey(engine::KeyCode::LeftControl, true);
    E().Step(DT);
    EXPECT_TRUE(pointer->fingerScaled);
    Steps(0.2f);
    EXPECT_NEAR(Scale(), 0.5f, 1e-3f);
    Input().InjectKey(engine::KeyCode::LeftControl, false);
    Steps(0.2f);
    EXPECT_FALSE(pointer->fingerScaled);
    EXPECT_NEAR(Scale(), 1.5f, 1e-3f);

    // Released half way down: back to the start-up scale, not to where the press began.
    Input().InjectKey(engine::KeyCode::LeftControl, true);
    // Three frames per phase keep each key change inside a running scale animation. If a press
    // stored the current scale as the one to return to, the second press would store a partly
    // shrunken value and the final check would fall short of 1.5.
    Steps(0.05f);
    Input().InjectKey(engine::KeyCode::LeftControl, false);
    Steps(0.05f);
    Input().InjectKey(engine::KeyCode::LeftControl, true);
    Steps(0.05f);
    Input().InjectKey(engine::KeyCode::LeftControl, false);
    // Eighteen frames, longer than the 0.2 s that sufficed for a full return above, so the last
    // animation has ended before the check.
    Steps(0.3f);
    EXPECT_NEAR(Scale(), 1.5f, 1e-3f);
}

}  // namespace
}  // namespace nestwork_test
