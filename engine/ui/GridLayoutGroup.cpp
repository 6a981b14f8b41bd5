/*
 * Computes cell counts and positions for a grid and writes them into the children's rects. While
 * enabled, the component is registered with the UI system. ApplyLayout collects the children, asks
 * CellCountFor how many columns and rows they use, aligns that block inside the padding and hands
 * each child its anchored position and size. SetLayout does the same and then has the rects pushed
 * on at once.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

void GridLayoutGroup::Awake() {
    engine::ui::RectTransform* rect = RectTransform::Ensure(*gameObject());
    if (!rect->_parts.grid) rect->_parts.grid = this;
}

void GridLayoutGroup::OnEnable() {
    Engine().GetSystem<UISystem>().RegisterGrid(*this);
}

void GridLayoutGroup::OnDisable() {
    Engine().GetSystem<UISystem>().UnregisterGrid(*this);
}

// The braces fill Settings by position, so the order here must match the order of its fields.
// SettingsChanged compares this snapshot with the one from the last layout.
GridLayoutGroup::Settings GridLayoutGroup::Current() const {
    return Settings{padding,   cellSize,       spacing,    startCorner,
                    startAxis, childAlignment, constraint, constraintCount};
}

void GridLayoutGroup::OnDestroy() {
    if (engine::ui::RectTransform* rect = RectTransform::Of(*gameObject()); rect && rect->_parts.grid == this)
        rect->_parts.grid = nullptr;
}

std::vector<engine::ui::RectTransform*> GridLayoutGroup::LayoutChildren() const {
    std::vector<engine::ui::RectTransform*> out;
    for (Transform* child : transform()->Children()) {
        GameObject* go = child->gameObject();
        // Tests the child's own flag, so children switched on still count while a parent of the
        // grid is inactive.
        if (!go->ActiveSelf()) continue;
        if (auto* rect = RectTransform::Of(*go)) out.push_back(rect);
    }
    return out;
}

glm::ivec2 GridLayoutGroup::CellCountFor(int n, glm::vec2 size) const {
    if (n <= 0) return {0, 0};
    const int count = std::max(1, constraintCount);
    int columns = 1, rows = 1;
    // Rounds up: 7 children in 3 columns give (7 + 3 - 1) / 3 = 3 rows.
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = count;
            rows = ceilDiv(n, columns);
            break;
        case Constraint::FixedRowCount:
            rows = count;
            columns = ceilDiv(n, rows);
            break;
        case Constraint::Flexible: {
            // k cells need k cells plus k - 1 gaps, so one gap is added to the space before
            // dividing: 320 wide with cells of 100 and gaps of 10 gives 330 / 110 = 3. A cell plus
            // gap of zero or less has no limit; INT_MAX stands for that until the clamp below cuts
            // it to the child count.
            auto fit = [](float space, float cell, float gap) {
                if (cell + gap <= 0.0f) return INT_MAX;
                // The small slack keeps an exact fit from losing a cell to rounding.
                return std::max(1, static_cast<int>(std::floor((space + gap + 0.001f) / (cell + gap))));
            };
            columns = fit(size.x - padding.Horizontal(), cellSize.x, spacing.x);
            rows = fit(size.y - padding.Vertical(), cellSize.y, spacing.y);
            break;
        }
    }
    // Only the cells actually used count.
    if (startAxis == Axis::Horizontal) {
        // Columns are clamped first because the row count is derived from them. Room for 5 columns
        // with 3 children becomes 3 columns and 1 row.
        columns = std::clamp(columns, 1, n);
        rows = std::clamp(rows, 1, ceilDiv(n, columns));
        // Rows grow past what the height can hold, so no child is left without a cell: 7 children
        // in 3 columns take 3 rows even if 2 fit. With a fixed row count the clamped value stands:
        // 4 children in 3 fixed rows give 2 columns, hence 2 used rows.
        if (constraint != Constraint::FixedRowCount) rows = ceilDiv(n, columns);
    } else {
        rows = std::clamp(rows, 1, n);
        columns = std::clamp(columns, 1, ceilDiv(n, rows));
        if (constraint != Constraint::FixedColumnCount) columns = ceilDiv(n, rows);
    }
    return {columns, rows};
}

glm::ivec2 GridLayoutGroup::CellCount() const {
    const auto* rect = RectTransform::Of(*gameObject());
    const glm::vec2 size = rect ? rect->Size() : glm::vec2(0.0f);
    return CellCountFor(static_cast<int>(LayoutChildren().size()), size);
}

void GridLayoutGroup::SetLayout() {
    ApplyLayout();
    if (auto* self = RectTransform::Of(*gameObject())) self->ForceUpdateRectTransforms();
}

void GridLayoutGroup::ApplyLayout() {
    auto* self = RectTransform::Of(*gameObject());
    if (!self) return;
    const std::vector<engine::ui::RectTransform*> children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    const glm::vec2 size = self->Size();
    const glm::ivec2 cells = CellCountFor(n, size);
    const int columns = cells.x, rows = cells.y;

    // Gaps lie between cells, one fewer than the cells: 3 columns of 100 with spacing 10 need 320.
    const glm::vec2 required(columns * cellSize.x + (columns - 1) * spacing.x,
                             rows * cellSize.y + (rows - 1) * spacing.y);
    // Offset of the block from the upper-left corner, x right and y down.
    const glm::vec2 surplus(size.x - padding.Horizontal() - required.x,
                            size.y - padding.Vertical() - required.y);
    // A surplus of 80 at fraction 0.5 moves the block by 40. A negative surplus at 0.5 makes it
    // stick out equally on both sides.
    const glm::vec2 start(padding.left + surplus.x * HorizontalFraction(childAlignment),
                          padding.top + surplus.y * FractionFromTop(childAlignment));
    const int corner = static_cast<int>(startCorner);
    // The Corner values encode two choices: odd means right, 2 and above means bottom. LowerLeft
    // is 2, so fromRight is false and fromBottom is true.
    const bool fromRight = corner % 2 == 1;
    const bool fromBottom = corner / 2 == 1;

    for (int i = 0; i < n; ++i) {
        int column, row;
        if (startAxis == Axis::Horizontal) {
            // With 3 columns, child 4 lands in column 1, row 1.
            column = i % columns;
            row = i / columns;
        } else {
            row = i % rows;
            column = i / rows;
        }
        // Mirrors within the used block, so with 3 columns the first child goes to column 2 and an
        // incomplete last row leaves its hole on the left.
        if (fromRight) column = columns - 1 - column;
        if (fromBottom) row = rows - 1 - row;
        const float left = start.x + (cellSize.x + spacing.x) * column;
        const float top = start.y + (cellSize.y + spacing.y) * row;
        engine::ui::RectTransform* child = children[i];
        const glm::vec2 pivot = child->Pivot();
        // Anchored y points up while top counts down, hence the minus sign; the pivot's y counts
        // from the bottom, hence 1 - pivot.y. With left 0, top 110, a cell of 100 and a centred
        // pivot, the result is (50, -160).
        const glm::vec2 anchored(left + cellSize.x * pivot.x, -(top + cellSize.y * (1.0f - pivot.y)));
        child->SetLayoutValues({0.0f, 1.0f}, {0.0f, 1.0f}, anchored, cellSize);
    }
}

void RectOffset::Describe(TypeBuilder<RectOffset>& t) {
    t.Field("left", &RectOffset::left);
    t.Field("right", &RectOffset::right);
    t.Field("top", &RectOffset::top);
    t.Field("bottom", &RectOffset::bottom);
}

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& t) {
    t.Field("padding", &GridLayoutGroup::padding);
    t.Field("cellSize", &GridLayoutGroup::cellSize);
    t.Field("spacing", &GridLayoutGroup::spacing);
    t.Field("startCorner", &GridLayoutGroup::startCorner);
    t.Field("startAxis", &GridLayoutGroup::startAxis);
    t.Field("childAlignment", &GridLayoutGroup::childAlignment);
    t.Field("constraint", &GridLayoutGroup::constraint);
    t.Field("constraintCount", &GridLayoutGroup::constraintCount);
    t.Method("SetLayout", &GridLayoutGroup::SetLayout);
}

}  // namespace engine::ui
