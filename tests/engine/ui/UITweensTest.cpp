// UI tween shortcuts: colour and alpha of graphics and canvas groups, anchored position and size
// of rect transforms; kills and target destruction.
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"

using namespace engine;
using namespace engine::ui;
using ui_test::ExpectVecNear;
using ui_test::UITestScene;

namespace {

// Compares channel by channel with a tolerance, for colours in the middle of a tween where float
// steps add up.
void ExpectColorNear(const Color& a, const Color& b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
    EXPECT_NEAR(a.a, b.a, 1e-4f);
}

class UITweensTest : public ::testing::Test {
protected:
    UITestScene s;
    // Built from s by its initialiser, so it must stay declared after it. Every test gets a fresh
    // image.
    Image* image = s.Make<Image>("Image", nullptr, {0, 0}, {100, 100});
};

TEST_F(UITweensTest, ColourAndAlphaOfImages) {
    image->color = Color(1.0f, 0.0f, 0.0f, 1.0f);
    UITweens::Color(image, Color(0.0f, 0.0f, 1.0f, 0.5f), 1.0f).SetEase(Ease::Linear);
    // Half of the one-second tween at 1/60 per frame. With linear easing each channel is at its
    // midpoint, such as alpha (1 + 0.5) / 2 = 0.75.
    s.Step(30);
    ExpectColorNear(image->color, Color(0.5f, 0.0f, 0.5f, 0.75f));
    s.Step(30);
    // Exact equality: a finished tween must land on its end value without rounding left over.
    EXPECT_EQ(image->color, Color(0.0f, 0.0f, 1.0f, 0.5f));

    // A fade keeps red, green and blue, even when they change during it.
    UITweens::Fade(image, 0.0f, 0.5f).SetEase(Ease::Linear);
    s.Step(15);
    // Written halfway through the fade, when alpha has gone from 0.5 to 0.25. Green must survive
    // to the end, so the fade may write alpha only.
    image->color.g = 1.0f;
    EXPECT_NEAR(image->color.a, 0.25f, 1e-4f);
    s.Step(15);
    ExpectColorNear(image->color, Color(0.0f, 1.0f, 1.0f, 0.0f));
}

TEST_F(UITweensTest, CanvasGroupFadeDimsEverythingBelow) {
    engine::ui::RectTransform* screen = s.MakeRect("Screen", nullptr, {0, 0}, {500, 500});
    auto* group = screen->gameObject()->AddComponent<CanvasGroup>();
    image->transform()->SetParent(screen->transform(), false);
    image->color = Color(1.0f, 1.0f, 1.0f, 0.8f);
    UITweens::Fade(group, 0.5f, 1.0f).SetEase(Ease::Linear);
    s.Step(60);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    // The group's alpha multiplies into what is drawn, 0.8 * 0.5 = 0.4, and leaves the image's own
    // colour as it was.
    EXPECT_NEAR(image->DrawColor().a, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(image->color.a, 0.8f);
}

TEST_F(UITweensTest, AnchoredPositionAndSizeOfRects) {
    engine::ui::RectTransform* rect = image->RectTransform();
    UITweens::AnchorPos(rect, {200, -100}, 1.0f).SetEase(Ease::Linear);
    UITweens::SizeDelta(rect, {300, 50}, 1.0f).SetEase(Ease::Linear);
    // Both tweens run on the same rect and must not overwrite each other. Halfway, the width is
    // 100 + 200 / 2 = 200 and the height 100 - 50 / 2 = 75.
    s.Step(30);
    ExpectVecNear(rect->AnchoredPosition(), {100, -50});
    ExpectVecNear(rect->SizeDelta(), {200, 75});
    // The Transform follows the rect within the same frame.
    ExpectVecNear(glm::vec2(rect->transform()->Position()), {640, 910});
    s.Step(30);
    ExpectVecNear(rect->AnchoredPosition(), {200, -100});
    ExpectVecNear(rect->SizeDelta(), {300, 50});

    // One axis only, relative.
    UITweens::AnchorPosY(rect, 40, 0.5f).SetRelative();
    // The full half second, so the easing does not matter: y goes from -100 to -100 + 40, and x is
    // left alone.
    s.Step(30);
    ExpectVecNear(rect->AnchoredPosition(), {200, -60});
}

TEST_F(UITweensTest, KillsAndDestroyedTargetsStopTheTweens) {
    engine::ui::RectTransform* rect = image->RectTransform();
    Tween move = UITweens::AnchorPos(rect, {100, 0}, 1.0f);
    // This tween is made on the Transform, not the rect, yet killing by the rect has to reach it
    // as well.
    Tween scale = Tweens::Scale(rect->transform(), 2.0f, 1.0f);
    s.Step(10);
    EXPECT_EQ(UITweens::Kill(rect), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());

    Tween fade = UITweens::Fade(image, 0.0f, 1.0f);
    // The fade is still running when its target goes away, so it has to end by itself.
    Destroy(image->gameObject());
    s.Step(5);  // no write into the destroyed image
    EXPECT_FALSE(fade.IsActive());

    Log::SetConsoleEnabled(false);
    // The cast picks the overload for graphics, as a bare nullptr would also fit the one for
    // canvas groups. A null target logs an error and gives back an inactive tween.
    EXPECT_FALSE(UITweens::Fade(static_cast<Graphic*>(nullptr), 1.0f, 1.0f).IsActive());
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(s.e.LogRecords().Contains(LogLevel::Error, "UITweens::Fade"));
}

}  // namespace
