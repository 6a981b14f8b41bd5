// SafeArea: a screen's UI laid out inside the screen less its safe-area insets, following
// changes of the insets and of the screen (a phone turned round): a full-screen panel shrinks to
// the safe area, a label anchored to an edge moves in with it and keeps its size.
#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/SafeArea.h"
#include "support/PictureRegions.h"
#include "UITestScene.h"

namespace {

using nestwork_test::Region;
using nestwork_test::RegionOf;

TEST(SafeAreaTest, AScreensCornersStayInsideTheInsetsAsTheScreenAndInsetsChange) {
    ui_test::UITestScene s;
    engine::ui::RectTransform* screen = s.MakeRect("Screen", nullptr, {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    screen->gameObject()->AddComponent<engine::ui::SafeArea>();
    // A button in the upper-right corner of the screen, as a wallet or a close button sits.
    engine::ui::RectTransform* corner = s.MakeRect(
        "Corner", screen, {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {0, 0}, .size = {100, 100}});
    // A label anchored to the top centre of the whole screen, with a SafeArea of its own.
    engine::ui::RectTransform* title = s.MakeRect(
        "Title", nullptr, {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -20}, .size = {200, 50}});
    title->gameObject()->AddComponent<engine::ui::SafeArea>();
    struct Case {
        int width, height;
        engine::SafeAreaInsets insets;
    };
    const Case cases[] = {
        {1080, 1920, {}},                                                    // a desktop window: none
        {1170, 2532, {.left = 0, .right = 0, .bottom = 102, .top = 141}},   // a phone with a notch
        {2532, 1170, {.left = 141, .right = 141, .bottom = 63, .top = 0}},  // the same, turned
    };
    for (const Case& c : cases) {
        s.e.Screen().width = c.width;
        s.e.Screen().height = c.height;
        s.e.Screen().safeAreaInsets = c.insets;
        s.e.StepFrames(1, 0.02f);
        const Region whole = RegionOf(*screen, c.height);
        EXPECT_NEAR(whole.x0, c.insets.left, 1.5f);
        EXPECT_NEAR(whole.x1, c.width - c.insets.right, 1.5f);
        EXPECT_NEAR(whole.y0, c.insets.top, 1.5f);
        EXPECT_NEAR(whole.y1, c.height - c.insets.bottom, 1.5f);
        const Region button = RegionOf(*corner, c.height);
        EXPECT_NEAR(button.x1, c.width - c.insets.right, 1.5f) << c.width << "x" << c.height;
        EXPECT_NEAR(button.y0, c.insets.top, 1.5f) << c.width << "x" << c.height;
        // 20 canvas units below the safe area's top, centred on it (the scaler's factor: canvas
        // units to pixels).
        const Region label = RegionOf(*title, c.height);
        const float k = s.canvas->ScaleFactor();
        EXPECT_NEAR(label.y0, c.insets.top + 20.0f * k, 1.5f) << c.width << "x" << c.height;
        EXPECT_NEAR((label.x0 + label.x1) * 0.5f, c.insets.left + (c.width - c.insets.left - c.insets.right) * 0.5f, 1.5f);
        EXPECT_NEAR(label.x1 - label.x0, 200.0f * k, 1.5f) << "the size stays as authored";
    }
}

// A canvas scaled to the safe area (Expand of the screen less its insets): a screen laid out over
// the whole reference, its parts centred like the store's, stays inside the insets however the
// phone is held; scaled to the whole screen, the same layout reaches under them.
TEST(SafeAreaTest, ACanvasScaledToTheSafeAreaKeepsTheWholeReferenceInsideTheInsets) {
    ui_test::UITestScene s;
    s.scaler->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    s.scaler->screenMatchMode = engine::ui::CanvasScaler::ScreenMatchMode::Expand;
    // The reference's top and bottom rows, centre-anchored, each with a SafeArea.
    engine::ui::RectTransform* top = s.MakeRect("Top", nullptr, {0, 910}, {1080, 100});
    engine::ui::RectTransform* bottom = s.MakeRect("Bottom", nullptr, {0, -910}, {1080, 100});
    for (auto* r : {top, bottom}) r->gameObject()->AddComponent<engine::ui::SafeArea>();
    struct Case {
        int width, height;
        engine::SafeAreaInsets insets;
    };
    const Case cases[] = {
        {1170, 2532, {.left = 0, .right = 0, .bottom = 102, .top = 141}},   // upright: a tall spare
        {2532, 1170, {.left = 141, .right = 141, .bottom = 63, .top = 0}},  // turned: no spare height
    };
    for (const bool toSafeArea : {true, false}) {
        s.scaler->scaleToSafeArea = toSafeArea;
        bool under = false;
        for (const Case& c : cases) {
            s.e.Screen().width = c.width;
            s.e.Screen().height = c.height;
            s.e.Screen().safeAreaInsets = c.insets;
            s.e.StepFrames(1, 0.02f);
            const Region a = RegionOf(*top, c.height), b = RegionOf(*bottom, c.height);
            const bool inside = a.y0 >= c.insets.top - 1 && b.y1 <= c.height - c.insets.bottom + 1 &&
                                a.x0 >= c.insets.left - 1 && a.x1 <= c.width - c.insets.right + 1;
            if (toSafeArea) {
                EXPECT_TRUE(inside) << c.width << "x" << c.height;
            }
            under = under || !inside;
        }
        if (!toSafeArea) {
            EXPECT_TRUE(under) << "the whole screen's scale should reach under the turned phone's insets";
        }
    }
}

}  // namespace
