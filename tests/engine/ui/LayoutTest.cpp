// UI layout behind its dirty flag: hit tests between frames see every change a layout depends on
// (a stale layout would send fingers to the wrong place), and a frame lays the UI out at most
// once, not again for each hit test.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

using namespace engine;
using namespace engine::ui;
using ui_test::UITestScene;

namespace {

// A 400 x 300 holder at the centre of the screen, (340, 810) to (740, 1110), with a grid of
// 100 x 100 cells and two image cells: A at (340..440, 1010..1110), B to its right (440..540).
struct GridScene {
    UITestScene s;
    engine::ui::RectTransform* holder = s.MakeRect("Holder", nullptr, {0, 0}, {400, 300});
    GridLayoutGroup* grid = holder->gameObject()->AddComponent<GridLayoutGroup>();
    Image* a = s.Make<Image>("A", holder, {0, 0}, {10, 10});
    Image* b = s.Make<Image>("B", holder, {0, 0}, {10, 10});
    Image* elsewhere = s.Make<Image>("Elsewhere", nullptr, {-400, -700}, {200, 200});  // 40..240, 160..360

    GridScene() {
        grid->cellSize = {100, 100};
        s.Step();
    }
    std::string HitAt(glm::vec2 p) {
        Graphic* g = s.e.GetSystem<UISystem>().RaycastTop(p);
        return g ? g->gameObject()->Name() : "nothing";
    }
};

struct StaleCase {
    const char* name;
    std::function<void(GridScene&)> change;
    glm::vec2 point;
    const char* hit;  // what a finger there must hit after the change
};

void PrintTo(const StaleCase& c, std::ostream* os) {
    *os << c.name;
}

class LayoutBetweenFramesTest : public ::testing::TestWithParam<StaleCase> {};

TEST_P(LayoutBetweenFramesTest, TheNextHitTestSeesTheChange) {
    GridScene g;
    ASSERT_EQ(g.HitAt({490, 1060}), "B");
    GetParam().change(g);
    EXPECT_EQ(g.HitAt(GetParam().point), GetParam().hit);
    // The frame's own layout agrees.
    g.s.Step();
    EXPECT_EQ(g.HitAt(GetParam().point), GetParam().hit);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LayoutBetweenFramesTest,
    ::testing::Values(
        // The holder narrowed to one column: B goes below A.
        StaleCase{"HolderRectResized",
                  [](GridScene& g) {
                      g.holder->SetSizeDelta({150, 300});
                  },
                  {515, 960},
                  "B"},
        // A public setting of the grid, changed without a setter.
        StaleCase{"GridCellSizeChanged",
                  [](GridScene& g) {
                      g.grid->cellSize = {50, 50};
                  },
                  {415, 1085},
                  "B"},
        // A deactivated: B takes the first cell.
        StaleCase{"FirstCellDeactivated",
                  [](GridScene& g) { g.a->gameObject()->SetActive(false); },
                  {390, 1060},
                  "B"},
        // B moved in front of A among the grid's children.
        StaleCase{
            "CellsReordered", [](GridScene& g) { g.b->transform()->SetAsFirstSibling(); }, {390, 1060}, "B"},
        // Elsewhere re-parented into the grid, keeping its local values: it becomes the third cell.
        StaleCase{"RectReparented",
                  [](GridScene& g) { g.elsewhere->transform()->SetParent(g.holder->transform(), false); },
                  {590, 1060},
                  "Elsewhere"},
        // The screen twice as large: the scaler doubles the canvas, and the holder stays centred.
        StaleCase{"ScreenResized",
                  [](GridScene& g) {
                      g.s.e.Screen().width = 2160;
                      g.s.e.Screen().height = 3840;
                  },
                  {980, 2120},
                  "B"},
        // A constant scale factor of 2 for the same screen: B's cell is 200 pixels wide.
        StaleCase{"ScalerSettingsChanged",
                  [](GridScene& g) {
                      g.s.scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
                      g.s.scaler->scaleFactor = 2.0f;
                  },
                  {380, 1160},
                  "B"}),
    [](const auto& info) { return std::string(info.param.name); });

// A layout works each rect out once per pass; a rect re-parented since the last pass (no rect
// value changed) is worked out anew, and its children follow its new size.
TEST(LayoutPasses, AStretchedRectMovedToAnotherParentLaysOutItsChildrenByItsNewSize) {
    UITestScene s;
    engine::ui::RectTransform* small =
        s.MakeRect("Small", nullptr, {-300, 0}, {200, 100});                            // 140..340, 910..1010
    engine::ui::RectTransform* big = s.MakeRect("Big", nullptr, {200, 0}, {400, 300});  // 540..940, 810..1110
    ui_test::Placement fill;
    fill.anchorMin = {0, 0};
    fill.anchorMax = {1, 1};
    fill.size = {0, 0};
    engine::ui::RectTransform* filler = s.MakeRect("Filler", small, fill);
    ui_test::Placement corner;
    corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
    corner.size = {20, 20};
    engine::ui::RectTransform* badge = s.MakeRect("Badge", filler, corner);
    s.Step();
    ui_test::ExpectRectNear(badge->CanvasRect(), {320, 990, 20, 20});

    filler->transform()->SetParent(big->transform(), false);
    s.Step();
    ui_test::ExpectRectNear(filler->CanvasRect(), {540, 810, 400, 300});
    ui_test::ExpectRectNear(badge->CanvasRect(), {920, 1090, 20, 20});
}

TEST(LayoutPasses, AFrameLaysOutAtMostOnceAndNotAtAllWhenNothingChanged) {
    UITestScene s;
    Image* image = s.Make<Image>("Button", nullptr, {0, 0}, {200, 100});
    int clicks = 0;
    image->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    s.Step();
    UISystem& ui = s.e.GetSystem<UISystem>();
    InputSystem& input = s.e.GetSystem<InputSystem>();
    auto passesOfAFrame = [&](const std::function<void()>& before) {
        const uint64_t start = ui.LayoutPasses();
        before();
        s.Step();
        return ui.LayoutPasses() - start;
    };
    EXPECT_EQ(passesOfAFrame([] {}), 0u);
    EXPECT_FALSE(ui.LayoutDirty());
    // A tap on an unchanged UI: the hit tests of the press and the release read the last layout.
    EXPECT_EQ(passesOfAFrame([&] { input.InjectPress(0, {540, 960}); }), 0u);
    EXPECT_EQ(passesOfAFrame([&] { input.InjectRelease(0, {540, 960}); }), 0u);
    EXPECT_EQ(clicks, 1);
    // A change, then a press: the press's hit tests lay out once, and the late phase not again.
    image->RectTransform()->SetAnchoredPosition({10, 0});
    EXPECT_TRUE(ui.LayoutDirty());
    EXPECT_EQ(passesOfAFrame([&] { input.InjectPress(0, {540, 960}); }), 1u);
    EXPECT_EQ(passesOfAFrame([&] { input.InjectRelease(0, {540, 960}); }), 0u);
    EXPECT_EQ(clicks, 2);
    // Changes during the frame (a move each Update) are laid out by the late phase, once.
    EXPECT_EQ(passesOfAFrame([&] { image->RectTransform()->SetSizeDelta({220, 100}); }), 1u);
}

}  // namespace
