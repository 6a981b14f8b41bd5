// Page indicator: one dot per page with the shown page's dot lit, and the previous / next buttons
// hidden at the ends of the row, following swipes, jumps and pages added or taken away.
#include <gtest/gtest.h>

#include <vector>

#include "UITestScene.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageIndicator.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UITestScene;

namespace {

class PageIndicatorTest : public ::testing::Test {
protected:
    PageIndicatorTest() {
        snap = s.Make<Image>("Viewport", nullptr, {0, 0}, {600, 400})->gameObject()->AddComponent<HorizontalScrollSnap>();
        previous = s.MakeRect("Previous", nullptr, {-350, 0}, {60, 200})->gameObject();
        next = s.MakeRect("Next", nullptr, {350, 0}, {60, 200})->gameObject();
        indicator = s.MakeRect("Dots", nullptr, {0, -240}, {600, 40})->gameObject()->AddComponent<PageIndicator>();
        indicator->scrollSnap = snap;
        indicator->previousButton = previous;
        indicator->nextButton = next;
        indicator->currentColor = Color(1, 1, 1, 1);
        indicator->otherColor = Color(1, 1, 1, 0.25f);
        SetPages(3);
    }
    void SetPages(int count) {
        while (snap->PageCount() > count) {
            GameObject* removed = nullptr;
            snap->RemoveChild(snap->PageCount() - 1, removed);
            if (removed) engine::Destroy(removed);
        }
        while (snap->PageCount() < count) snap->AddChild(s.MakeRect("Page", nullptr, {0, 0}, {10, 10})->gameObject());
        s.Step();
    }
    // The lit dot's index, -1 when none or more than one is lit.
    int LitDot() const {
        int lit = -1, count = 0;
        const auto& dots = indicator->Dots();
        for (size_t i = 0; i < dots.size(); ++i)
            if (dots[i]->color.a == 1.0f) lit = static_cast<int>(i), ++count;
        return count == 1 ? lit : -1;
    }

    UITestScene s;
    HorizontalScrollSnap* snap = nullptr;
    GameObject* previous = nullptr;
    GameObject* next = nullptr;
    PageIndicator* indicator = nullptr;
};

TEST_F(PageIndicatorTest, TheDotsShowThePageAndTheArrowsStopAtTheEnds) {
    struct Case {
        int page;
        bool previousShown, nextShown;
    };
    for (const Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}, Case{1, true, true},
                         Case{0, false, true}}) {
        snap->GoToScreen(c.page);
        s.Step();
        EXPECT_EQ(previous->ActiveSelf(), c.previousShown) << "page " << c.page;
        EXPECT_EQ(next->ActiveSelf(), c.nextShown) << "page " << c.page;
        ASSERT_EQ(indicator->Dots().size(), 3u);
        EXPECT_EQ(LitDot(), c.page);
    }
    // Past the last page there is nothing: the control stays on it and the next arrow stays away.
    snap->GoToScreen(2, true);
    snap->NextScreen();
    s.Step();
    EXPECT_EQ(snap->CurrentPage(), 2);
    EXPECT_FALSE(next->ActiveSelf());
}

TEST_F(PageIndicatorTest, DotsAreRebuiltSideBySideWhenPagesComeAndGo) {
    SetPages(5);
    ASSERT_EQ(indicator->Dots().size(), 5u);
    // Centred on the indicator, in page order, apart from each other.
    const glm::vec2 centre = RectTransform::Of(*indicator->gameObject())->CanvasRect().Center();
    float lastRight = -1e9f, sum = 0.0f;
    for (const auto& dot : indicator->Dots()) {
        const Rect r = RectTransform::Of(*dot->gameObject())->CanvasRect();
        EXPECT_GT(r.x, lastRight);
        lastRight = r.x + r.width;
        sum += r.Center().x;
        EXPECT_NEAR(r.Center().y, centre.y, 0.5f);
    }
    EXPECT_NEAR(sum / 5.0f, centre.x, 0.5f);
    EXPECT_TRUE(next->ActiveSelf());

    // One page: no dots and no arrows; then none at all.
    for (int count : {1, 0}) {
        SetPages(count);
        s.Step();  // the old dots go at the end of the frame
        EXPECT_TRUE(indicator->Dots().empty()) << count << " pages";
        EXPECT_EQ(indicator->gameObject()->ChildCount(), 0) << count << " pages";
        EXPECT_FALSE(previous->ActiveSelf()) << count << " pages";
        EXPECT_FALSE(next->ActiveSelf()) << count << " pages";
    }
    SetPages(2);
    EXPECT_EQ(indicator->Dots().size(), 2u);
    EXPECT_EQ(LitDot(), 0);
    EXPECT_TRUE(next->ActiveSelf());
}

}  // namespace
