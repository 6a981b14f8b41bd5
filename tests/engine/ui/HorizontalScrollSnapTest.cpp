// Horizontal scroll snap: page layout, swipes by injected fingers, snapping, page events, adding
// and removing pages, and drags cancelling button presses.
#include <gtest/gtest.h>

#include <vector>

#include "UITestScene.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalScrollSnap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"

using namespace engine;
using namespace engine::ui;
using ui_test::ExpectRectNear;
using ui_test::UITestScene;

namespace {

// A 600 x 400 viewport at the centre of the screen: (240, 760) to (840, 1160), with three pages.
class HorizontalScrollSnapTest : public ::testing::Test {
protected:
    // The listener is attached before the pages are added, so the event lists expected below also
    // show that filling the row reports no page change.
    HorizontalScrollSnapTest() {
        Image* back = s.Make<Image>("Viewport", nullptr, {0, 0}, {600, 400});
        back->gameObject()->AddComponent<Mask>();
        snap = back->gameObject()->AddComponent<HorizontalScrollSnap>();
        snap->onPageChanged.AddListener([this](int page) { changes.push_back(page); });
        for (int i = 0; i < 3; ++i) {
            Image* page = s.Make<Image>("Page", nullptr, {0, 0}, {10, 10});
            pages.push_back(page->gameObject());
            // The page was created under the canvas with a token size; AddChild takes it into the
            // row, and the step below gives it its place and the viewport's size.
            snap->AddChild(page->gameObject());
        }
        s.Step();
    }
    // A drag from x0 to x1 at the viewport's height, in steps, then release.
    void Swipe(float x0, float x1) {
        input.InjectPress(0, {x0, 960});
        s.Step();
        // The fourth move lands exactly on x1. Each event gets its own frame, so the scroll snap
        // sees a gradual drag and not one jump.
        for (int i = 1; i <= 4; ++i) {
            input.InjectMove(0, {x0 + (x1 - x0) * i / 4.0f, 960});
            s.Step();
        }
        input.InjectRelease(0);
        s.Step();
    }
    // The limit of 600 frames, ten seconds at 1/60, makes a row that never stops fail instead of
    // hanging. A failed ASSERT leaves only this helper, not the calling test.
    void Settle() {
        for (int i = 0; i < 600 && snap->IsMoving(); ++i) s.Step();
        ASSERT_FALSE(snap->IsMoving());
    }
    // The index follows the order of creation, which differs from the order in the row once pages
    // have been removed and added again.
    Rect PageRect(int i) { return pages[i]->GetComponent<engine::ui::RectTransform>()->CanvasRect(); }

    UITestScene s;
    // Initialised from s, so it must stay declared after it.
    InputSystem& input = s.e.GetSystem<InputSystem>();
    HorizontalScrollSnap* snap = nullptr;
    std::vector<GameObject*> pages;
    std::vector<int> changes;
};

TEST_F(HorizontalScrollSnapTest, PagesFillTheViewportSideBySide) {
    EXPECT_EQ(snap->PageCount(), 3);
    EXPECT_EQ(snap->CurrentPage(), 0);
    for (int i = 0; i < 3; ++i) ExpectRectNear(PageRect(i), {240 + 600.0f * i, 760, 600, 400});
}

TEST_F(HorizontalScrollSnapTest, SwipesChangePageAndSnap) {
    Swipe(700, 500);  // finger to the left: the next page
    // Checked before settling: the current page changes on release, while the row may still be
    // moving.
    EXPECT_EQ(snap->CurrentPage(), 1);
    Settle();
    ExpectRectNear(PageRect(1), {240, 760, 600, 400});
    Swipe(400, 700);  // back
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 0);
    Swipe(400, 700);  // nothing before the first page
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 0);
    // The swipe against the first page adds no entry, since the page stayed the same.
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
}

TEST_F(HorizontalScrollSnapTest, ShortDragSnapsBackAndLongDragGoesWhereTheRowIs) {
    Swipe(600, 570);  // 30 units: a drag, but below the swipe threshold
    EXPECT_EQ(snap->CurrentPage(), 0);
    Settle();
    ExpectRectNear(PageRect(0), {240, 760, 600, 400});
    // Dragged by 1.6 pages: the row snaps to the nearest page, 2.
    snap->swipeThreshold = 50;
    input.InjectPress(0, {830, 960});
    s.Step();
    // The finger ends at x = -130, outside the viewport and the screen, and the drag still has to
    // follow it.
    input.InjectMove(0, {830 - 960.0f, 960});
    s.Step();
    // The row moves one to one with the finger: page 2 rests at 1440 and is now at 480.
    ExpectRectNear(PageRect(2), {240 + 600 - 960.0f + 600, 760, 600, 400});
    input.InjectRelease(0);
    s.Step();
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 2);
    // Page 1 is passed without an event of its own.
    EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(HorizontalScrollSnapTest, ADragCancelsTheButtonPressATapClicks) {
    int clicks = 0;
    auto* button = pages[0]->AddComponent<Button>();
    button->onClick.AddListener([&] { ++clicks; });
    // The press at x = 700 lands on page 0, and so on the button, before the drag takes it over.
    Swipe(700, 500);
    EXPECT_EQ(clicks, 0);
    Settle();
    // There is no step or settling before the next press, so the jump itself must bring page 0
    // back under the finger.
    snap->GoToScreen(0, true);
    input.InjectPress(0, {540, 960});
    s.Step();
    input.InjectRelease(0);
    s.Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(HorizontalScrollSnapTest, RemovingPagesKeepsTheCurrentOneInRange) {
    snap->GoToScreen(2, true);
    GameObject* removed = nullptr;
    // The removed page is handed back through the second argument, detached from its parent. The
    // current page was the last one, so it drops from 2 to 1.
    ASSERT_TRUE(snap->RemoveChild(2, removed));
    EXPECT_EQ(removed, pages[2]);
    EXPECT_EQ(removed->Parent(), nullptr);
    EXPECT_EQ(snap->CurrentPage(), 1);
    s.Step();
    ExpectRectNear(PageRect(1), {240, 760, 600, 400});

    // The console is silenced only around the expected error; the record checked below is still
    // kept.
    Log::SetConsoleEnabled(false);
    // A failed removal also clears the output pointer, which still held pages[2].
    EXPECT_FALSE(snap->RemoveChild(5, removed));
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(removed, nullptr);
    EXPECT_TRUE(s.e.LogRecords().Contains(LogLevel::Error, "no page 5"));

    std::vector<GameObject*> all;
    snap->RemoveAllChildren(all);
    EXPECT_EQ(all, (std::vector<GameObject*>{pages[0], pages[1]}));
    EXPECT_EQ(snap->PageCount(), 0);
    EXPECT_EQ(snap->CurrentPage(), 0);
    // One entry each for the jump to page 2, the removal of page 2 and the emptying of the row.
    EXPECT_EQ(changes, (std::vector<int>{2, 1, 0}));

    // Pages come back, in the order added.
    snap->AddChild(pages[1]);
    // Added second, so pages[0] now stands to the right, one page width further at 840.
    snap->AddChild(pages[0]);
    s.Step();
    ExpectRectNear(PageRect(1), {240, 760, 600, 400});
    ExpectRectNear(PageRect(0), {840, 760, 600, 400});
}

}  // namespace
