#pragma once
// GridLayoutGroup: places the active children of its object (those with a RectTransform) in a
// grid of equal cells. The UI system lays it out whenever the layout is out of date (its settings
// below, its rect or its children changed; see UISystem); SetLayout() does it at once.
//
// Cells are cellSize large with `spacing` between them, inside the own rectangle shrunk by
// `padding`. Children are placed in sibling order from startCorner along startAxis. Each placed
// child gets anchors at the upper-left corner of the parent ((0,1)), sizeDelta = cellSize and
// the anchored position of its cell (its pivot is kept): the layout drives those values.
// Column and row counts:
//   FixedColumnCount: constraintCount columns, as many rows as needed.
//   FixedRowCount:    constraintCount rows, as many columns as needed.
//   Flexible:         as many columns as fit the width (at least 1), rows as needed.
// The block of used cells is placed in the free space by childAlignment (e.g. UpperCenter
// centres it horizontally); a block larger than the free space overflows the same way.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class RectTransform;

// Inner margins of a layout group, canvas units.
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;

    static void Describe(TypeBuilder<RectOffset>& t);
};

class GridLayoutGroup : public Component {
public:
    static void Describe(TypeBuilder<GridLayoutGroup>& t);
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    std::string TypeName() const override { return "GridLayoutGroup"; }

    RectOffset padding;                                 // editor
    glm::vec2 cellSize{100.0f, 100.0f};                 // editor; canvas units
    glm::vec2 spacing{0.0f, 0.0f};                      // editor; canvas units between cells
    Corner startCorner = Corner::UpperLeft;             // editor
    Axis startAxis = Axis::Horizontal;                  // editor; fill rows first (Horizontal) or columns
    TextAnchor childAlignment = TextAnchor::UpperLeft;  // editor
    Constraint constraint = Constraint::Flexible;       // editor
    int constraintCount = 2;                            // editor; at least 1 (smaller counts as 1)

    // Places the children now.
    void SetLayout();
    // The children the layout places: active, with a RectTransform, in sibling order.
    std::vector<engine::ui::RectTransform*> LayoutChildren() const;
    // Columns and rows used by the current children (0, 0 without children).
    glm::ivec2 CellCount() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UISystem;
    struct Settings {
        RectOffset padding;
        glm::vec2 cellSize{0.0f};
        glm::vec2 spacing{0.0f};
        Corner startCorner = Corner::UpperLeft;
        Axis startAxis = Axis::Horizontal;
        TextAnchor childAlignment = TextAnchor::UpperLeft;
        Constraint constraint = Constraint::Flexible;
        int constraintCount = 0;
        bool operator==(const Settings&) const = default;
    };
    Settings Current() const;
    // True when the settings differ from those of the last layout.
    bool SettingsChanged() const { return !(Current() == _laidOut); }
    void NoteSettingsLaidOut() { _laidOut = Current(); }
    // Sets the children's rect values without writing their Transforms.
    void ApplyLayout();
    glm::ivec2 CellCountFor(int childCount, glm::vec2 size) const;

    Settings _laidOut;
};

}  // namespace engine::ui
