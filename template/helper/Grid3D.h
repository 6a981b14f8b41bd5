#pragma once
// Grid3D: hands out slot positions for objects stacked in a regular 3D arrangement (the money
// stack on the player's back). Slots are numbered by one cell index; the index runs fastest
// along local z (numberOfLayer cells), then along local x (wrapping at numberOfRow), and then
// climbs in local y without an upper bound:
//     c = (index / numberOfLayer) mod numberOfRow,  r = index / (numberOfRow x numberOfLayer),
//     l = index mod numberOfLayer
// A cell's position is the centre of its box: the grid's transform applied to the local point
// (columGap (c + 0.5), rowGap (r + 0.5), layerGap (l + 0.5)).
//
// The grid remembers which allocated cells are occupied. Filling always takes the lowest free
// cell and ClearLastPosition frees the highest occupied one, so the occupied cells stay a prefix
// of the allocated ones. New cells are allocated on demand up to MaximumAvailablePosition (the
// highest index that may be allocated, so the default 81 gives 82 cells; 0 or less: no limit);
// reusing a freed cell is never limited.
//
// A grid with no cells (numberOfRow, numberOfColumn or numberOfLayer 0 or less) hands out
// nothing: RequestNextPosition logs one error for the grid and answers none, and the position
// functions answer the zero vector.
#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Helper {

class Grid3D : public engine::Component {
public:
    int numberOfRow = 3;  // editor; cells along local x before the index moves up a layer
    int numberOfColumn =
        3;  // editor; only part of the cell count (numberOfRow x numberOfColumn x numberOfLayer)
    int numberOfLayer = 3;              // editor; cells along local z
    float rowGap = 1.0f;                // editor; cell size along local y
    float columGap = 1.0f;              // editor; cell size along local x
    float layerGap = 1.0f;              // editor; cell size along local z
    std::vector<bool> _occuppiedCells;  // one flag per allocated cell, in index order; true: occupied
    int totalNumberOfFilledCell = 0;    // count of occupied cells
    int MaximumAvailablePosition = 81;  // highest cell index that may be allocated; <= 0: no limit

    // Number of allocated cells (occupied or freed).
    int totalNumberOfAllocatedCell() const { return static_cast<int>(_occuppiedCells.size()); }

    // Coordinates (c, r, l) of a cell index (>= 0); (0, 0, 0) for a grid with no cells.
    std::array<int, 3> CalculateCoordinates(int cellIndex) const;
    // World position of the centre of the cell at (c, r, l).
    glm::vec3 CalculatePosition(int c, int r, int l) const;
    // The same from an array; a list whose length is not 3 gives the zero vector.
    glm::vec3 CalculatePosition(const std::vector<int>& coordinates) const;
    // Occupies the lowest free cell (allocating a new one when every allocated cell is occupied
    // and the limit allows) and returns its world position; none when the grid is full or has
    // no cells.
    std::optional<glm::vec3> RequestNextPosition();
    // The cell index RequestNextPosition would occupy now (the lowest free allocated cell, or the
    // next one to allocate), whether or not the limit allows it.
    int NextFreeIndex() const;
    // World position of the highest occupied cell; the zero vector when none is occupied or the
    // grid has no cells.
    glm::vec3 RequestLastPosition() const;
    // Highest occupied index, or -1.
    int RequestLastFullIndex() const;
    // Frees the highest occupied cell (it stays allocated); nothing when none is occupied.
    void ClearLastPosition();
    // Frees one cell. An index that is not allocated logs "There is no cell <index>" and changes
    // nothing.
    void ClearCell(int index);
    // True when 0 <= index < totalNumberOfAllocatedCell().
    bool IsCellExists(int index) const;
    // True when the cell is occupied; an index that is not allocated logs "There is no cell
    // <index>" and answers false.
    bool IsCellFilled(int index) const;
    // Forgets every cell (allocated and occupied): the next request takes cell 0 again.
    void ClearFilledPositions();

    static void Describe(engine::TypeBuilder<Grid3D>& t);

private:
    int numberOfCells() const { return numberOfRow * numberOfColumn * numberOfLayer; }
    // True when the grid has cells; logs one error for the grid the first time it has none.
    bool HasCells();
    glm::vec3 PositionOfIndex(int cellIndex) const;

    bool _reportedNoCells = false;
};

}  // namespace TamberTemplate::Helper
