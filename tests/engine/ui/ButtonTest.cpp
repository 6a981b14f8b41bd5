// Fingers on UI: clicks by injected fingers, interactable and canvas-group gating, topmost hits,
// colour tint, and how fingers over UI reach the touch-input layer.
#include <gtest/gtest.h>

#include <vector>

#include "UITestScene.h"
#include "engine/input/FingerDownDetector.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UITestScene;

namespace {

// A 200 x 100 button at the centre of the screen: (440, 910) to (640, 1010) in pixels.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        image = s.Make<Image>("Button", nullptr, {0, 0}, {200, 100});
        button = image->gameObject()->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    void Tap(glm::vec2 down, glm::vec2 up) {
        input.InjectPress(0, down);
        s.Step();
        input.InjectRelease(0, up);
        s.Step();
    }

    UITestScene s;
    InputSystem& input = s.e.GetSystem<InputSystem>();
    Image* image = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, PressAndReleaseOnTheButtonClicksOnce) {
    Tap({540, 960}, {600, 1000});
    EXPECT_EQ(clicks, 1);
    s.Step(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NoClickWhenNotInteractableOrReleasedElsewhere) {
    button->interactable = false;
    Tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, 0);

    button->interactable = true;
    auto* group = image->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    Tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;

    Tap({540, 960}, {100, 100});  // lifted off the button
    EXPECT_EQ(clicks, 0);
    Tap({100, 100}, {540, 960});  // pressed elsewhere
    EXPECT_EQ(clicks, 0);
    Tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TheTopmostGraphicTakesTheFinger) {
    // A later sibling draws over the button's right half.
    Image* cover = s.Make<Image>("Cover", nullptr, {100, 0}, {200, 100});
    Tap({600, 960}, {600, 960});
    EXPECT_EQ(clicks, 0);
    Tap({480, 960}, {480, 960});  // the uncovered half
    EXPECT_EQ(clicks, 1);
    cover->raycastTarget = false;
    Tap({600, 960}, {600, 960});
    EXPECT_EQ(clicks, 2);
    // A child graphic of the button passes the press to the button.
    s.Make<Image>("Label", image->RectTransform(), {0, 0}, {50, 50});
    Tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, 3);

    UISystem& ui = s.e.GetSystem<UISystem>();
    const std::vector<Graphic*> hits = ui.RaycastAll({540, 960});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->gameObject()->Name(), "Label");
    EXPECT_EQ(hits[1], image);
}

TEST_F(ButtonTest, TintFollowsPressedAndDisabledStatesWithoutTouchingTheColour) {
    button->colors.fadeDuration = 0.0f;
    image->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    input.InjectPress(0, {540, 960});
    s.Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(image->Tint(), button->colors.pressedColor);
    input.InjectRelease(0);
    s.Step();
    EXPECT_EQ(image->Tint(), button->colors.normalColor);

    button->interactable = false;
    button->colors.fadeDuration = 0.1f;
    s.Step(3);  // 0.05 s of the 0.1 s fade
    const Color half = Color::Lerp(button->colors.normalColor, button->colors.disabledColor, 0.5f);
    EXPECT_NEAR(image->Tint().a, half.a, 1e-4f);
    s.Step(6);
    EXPECT_EQ(image->Tint(), button->colors.disabledColor);
    EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_NEAR(image->DrawColor().a, button->colors.disabledColor.a, 1e-6f);
}

TEST_F(ButtonTest, FingersOverUIStillReachTouchInputAndCarryTheFlag) {
    s.e.ActiveScene().CreateObject("Touch")->AddComponent<TouchInput>();
    std::vector<bool> overGui;
    TouchInput::OnFingerDown().Add([&](Finger* f) { overGui.push_back(f->StartedOverGui()); });
    auto* detector = s.e.ActiveScene().CreateObject("Detector")->AddComponent<FingerDownDetector>();
    int detected = 0;
    detector->OnFinger.AddListener([&](Finger*) { ++detected; });

    Tap({540, 960}, {540, 960});  // on the button
    Tap({100, 100}, {100, 100});  // on nothing
    EXPECT_EQ(overGui, (std::vector<bool>{true, false}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(detected, 1);  // the detector ignores fingers that started over UI by default
    EXPECT_TRUE(ui::IsPointerOverUI({540, 960}));
    EXPECT_FALSE(ui::IsPointerOverUI({100, 100}));
    image->gameObject()->SetActive(false);
    EXPECT_FALSE(ui::IsPointerOverUI({540, 960}));
}

}  // namespace
