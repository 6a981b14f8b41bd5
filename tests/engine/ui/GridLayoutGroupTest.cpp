// Grid layout: cells of n children under a column constraint with spacing and padding, child
// alignment and start corner, flexible columns, inactive children.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "UITestScene.h"
#include "engine/ui/GridLayoutGroup.h"

using namespace engine;
using namespace engine::ui;
using ui_test::ExpectRectNear;
using ui_test::UITestScene;

namespace {

// The holder is 400 x 300 at the centre of the canvas: (340, 810) to (740, 1110).
class GridLayoutGroupTest : public ::testing::Test {
protected:
    // Neighbouring cells start 110 units apart across (100 + 10) and 70 down (50 + 20), which is
    // where the positions expected in these tests come from.
    GridLayoutGroupTest() {
        holder = s.MakeRect("Holder", nullptr, {0, 0}, {400, 300});
        grid = holder->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 20};
    }
    // The 10 x 10 size is only a start value: the grid gives each child its cell size. Children
    // are appended in sibling order, so children[i] belongs in the i-th cell while all are active.
    void AddChildren(int n) {
        for (int i = 0; i < n; ++i) children.push_back(s.MakeRect("Cell", holder, {0, 0}, {10, 10}));
    }

    UITestScene s;
    engine::ui::RectTransform* holder = nullptr;
    GridLayoutGroup* grid = nullptr;
    std::vector<engine::ui::RectTransform*> children;
};

TEST_F(GridLayoutGroupTest, FixedColumnCountPlacesChildrenRowByRow) {
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->padding.left = 5;
    grid->padding.top = 8;
    AddChildren(7);
    s.Step();

    // Seven children in three columns fill two rows and start a third.
    EXPECT_EQ(grid->CellCount(), glm::ivec2(3, 3));
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Canvas y grows upwards, so rows subtract from the holder's top edge. For i = 4 (column
        // 1, row 1) left is 345 + 110 = 455 and top is 1102 - 70 = 1032, giving a lower edge of
        // 982.
        const float left = 340 + 5 + (i % 3) * 110.0f;
        const float top = 1110 - 8 - (i / 3) * 70.0f;
        ExpectRectNear(children[i]->CanvasRect(), {left, top - 50, 100, 50});
    }
    // Inactive children take no cell; the ones after them move up.
    children[1]->gameObject()->SetActive(false);
    // Six active children remain: child 2 moves to the second cell of the top row, child 4 to the
    // first cell of the second row.
    s.Step();
    ExpectRectNear(children[2]->CanvasRect(), {455, 1052, 100, 50});
    ExpectRectNear(children[4]->CanvasRect(), {345, 982, 100, 50});
    EXPECT_EQ(grid->CellCount(), glm::ivec2(3, 2));
}

TEST_F(GridLayoutGroupTest, KeepsEachChildsPivotAndFollowsCellSizeChanges) {
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    AddChildren(2);
    // With the pivot in the lower-left corner, the grid has to place the child by its rect, not by
    // putting its pivot at the cell's centre.
    children[1]->SetPivot({0, 0});
    grid->SetLayout();  // at once, without waiting for the late phase
    ExpectRectNear(children[1]->CanvasRect(), {450, 1060, 100, 50});
    // A plain field with no setter, picked up by the next frame. The second column now starts at
    // 340 + 50 + 10 = 400.
    grid->cellSize = {50, 40};
    s.Step();
    ExpectRectNear(children[1]->CanvasRect(), {400, 1070, 50, 40});
}

struct AlignmentCase {
    const char* name;
    TextAnchor alignment;
    GridLayoutGroup::Corner corner;
    Rect firstCell;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AlignmentCase. Failures then show the case name instead of raw bytes.
void PrintTo(const AlignmentCase& c, std::ostream* os) {
    *os << c.name;
}

class GridAlignment : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(GridAlignment, PlacesTheBlockOfCells) {
    // Four cells in two columns need 210 x 120 of the 400 x 300 holder.
    UITestScene s;
    engine::ui::RectTransform* holder = s.MakeRect("Holder", nullptr, {0, 0}, {400, 300});
    auto* grid = holder->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    // Alignment moves the whole block within the spare 190 x 180 units. MiddleCenter shifts it by
    // 95 and 90: left 340 + 95 = 435, lower edge 1110 - 90 - 50 = 970.
    grid->childAlignment = GetParam().alignment;
    // The start corner changes the order of cells inside the block, not the block's place. From
    // the upper right, the first child takes the right column, at 340 + 110 = 450.
    grid->startCorner = GetParam().corner;
    engine::ui::RectTransform* first = s.MakeRect("First", holder, {0, 0}, {1, 1});
    for (int i = 0; i < 3; ++i) s.MakeRect("Cell", holder, {0, 0}, {1, 1});
    s.Step();
    ExpectRectNear(first->CanvasRect(), GetParam().firstCell);
}

using C = GridLayoutGroup::Corner;
INSTANTIATE_TEST_SUITE_P(
    Cases, GridAlignment,
    ::testing::Values(
        AlignmentCase{"UpperLeft", TextAnchor::UpperLeft, C::UpperLeft, {340, 1060, 100, 50}},
        AlignmentCase{"UpperCenter", TextAnchor::UpperCenter, C::UpperLeft, {435, 1060, 100, 50}},
        AlignmentCase{"MiddleCenter", TextAnchor::MiddleCenter, C::UpperLeft, {435, 970, 100, 50}},
        AlignmentCase{"LowerRight", TextAnchor::LowerRight, C::UpperLeft, {530, 880, 100, 50}},
        AlignmentCase{"FromUpperRight", TextAnchor::UpperLeft, C::UpperRight, {450, 1060, 100, 50}}),
    [](const ::testing::TestParamInfo<AlignmentCase>& info) { return std::string(info.param.name); });

TEST_F(GridLayoutGroupTest, FlexibleFitsAsManyColumnsAsTheWidthHolds) {
    // (400 + 10) / (100 + 10): three columns.
    AddChildren(5);
    // The constraint is left at its default here. The last column needs no gap after it, hence the
    // extra spacing in the division; 3.7 is rounded down, and the fourth child wraps to the second
    // row.
    s.Step();
    EXPECT_EQ(grid->CellCount(), glm::ivec2(3, 2));
    ExpectRectNear(children[3]->CanvasRect(), {340, 990, 100, 50});
}

}  // namespace
