/*
 * Turns a running cell index into a world position and tracks which indices are taken. A request
 * scans the occupancy flags for a gap, appends a flag when there is none, and converts the index
 * to coordinates, then to a local point, then through the transform. Clearing only resets a flag,
 * so the list keeps its length until everything is forgotten. The flags and the filled count are
 * changed together in each place that touches them.
 */
#include "template/helper/Grid3D.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Helper {

namespace {
void LogNoCell(int index) {
    engine::Log::Error("There is no cell " + std::to_string(index));
}
}  // namespace

std::array<int, 3> Grid3D::CalculateCoordinates(int cellIndex) const {
    // Guarded here too (not only in RequestNextPosition): a direct call on a grid with no rows
    // or layers must not divide by zero.
    if (numberOfRow <= 0 || numberOfLayer <= 0 || cellIndex < 0) return {0, 0, 0};
    // With 3 rows and 3 layers, index 14 gives c = (14 / 3) mod 3 = 1, r = 14 / 9 = 1 and l = 14
    // mod 3 = 2; with gaps of 1 its local centre is (1.5, 1.5, 2.5).
    const int c = (cellIndex / numberOfLayer) % numberOfRow;
    const int r = cellIndex / (numberOfRow * numberOfLayer);
    const int l = cellIndex % numberOfLayer;
    return {c, r, l};
}

glm::vec3 Grid3D::CalculatePosition(int c, int r, int l) const {
    const glm::vec3 local(columGap * c + columGap * 0.5f, rowGap * r + rowGap * 0.5f,
                          layerGap * l + layerGap * 0.5f);
    return transform()->TransformPoint(local);
}

glm::vec3 Grid3D::CalculatePosition(const std::vector<int>& coordinates) const {
    if (coordinates.size() != 3) return glm::vec3(0.0f);
    return CalculatePosition(coordinates[0], coordinates[1], coordinates[2]);
}

glm::vec3 Grid3D::PositionOfIndex(int cellIndex) const {
    const std::array<int, 3> at = CalculateCoordinates(cellIndex);
    return CalculatePosition(at[0], at[1], at[2]);
}

bool Grid3D::HasCells() {
    if (numberOfRow > 0 && numberOfColumn > 0 && numberOfLayer > 0) return true;
    // The flag is not reset here, so repeated requests on an unusable grid do not flood the log;
    // the sizes themselves are tested again at each call.
    if (!_reportedNoCells) {
        _reportedNoCells = true;
        engine::Log::Error("Grid3D on '" + gameObject()->Name() + "' has no cells (" +
                           std::to_string(numberOfRow) + " x " + std::to_string(numberOfColumn) + " x " +
                           std::to_string(numberOfLayer) +
                           "): give numberOfRow, numberOfColumn and numberOfLayer values of at least 1");
    }
    return false;
}

// Uses the same scan as RequestNextPosition but changes nothing.
int Grid3D::NextFreeIndex() const {
    const int allocated = totalNumberOfAllocatedCell();
    for (int i = 0; i < allocated; ++i)
        if (!_occuppiedCells[i]) return i;
    return allocated;
}

std::optional<glm::vec3> Grid3D::RequestNextPosition() {
    if (!HasCells()) return std::nullopt;
    const int allocated = totalNumberOfAllocatedCell();
    // Gaps come before growth: with flags 1, 0, 1 the request takes cell 1 and the list stays at
    // three.
    for (int i = 0; i < allocated; ++i) {
        if (_occuppiedCells[i]) continue;
        _occuppiedCells[i] = true;
        ++totalNumberOfFilledCell;
        return PositionOfIndex(i);
    }
    // The allocated count is also the index of the cell about to be added, hence the comparison
    // with the highest permitted index.
    if (MaximumAvailablePosition > 0 && allocated > MaximumAvailablePosition) return std::nullopt;
    const glm::vec3 position = PositionOfIndex(allocated);
    _occuppiedCells.push_back(true);
    ++totalNumberOfFilledCell;
    return position;
}

glm::vec3 Grid3D::RequestLastPosition() const {
    // Repeats the size test of HasCells, which is not const and would log.
    if (numberOfRow <= 0 || numberOfColumn <= 0 || numberOfLayer <= 0) return glm::vec3(0.0f);
    const int last = RequestLastFullIndex();
    return last < 0 ? glm::vec3(0.0f) : PositionOfIndex(last);
}

int Grid3D::RequestLastFullIndex() const {
    for (int i = totalNumberOfAllocatedCell() - 1; i >= 0; --i)
        if (_occuppiedCells[i]) return i;
    return -1;
}

void Grid3D::ClearLastPosition() {
    if (_occuppiedCells.empty()) return;
    const int last = RequestLastFullIndex();
    // The test for -1 keeps ClearCell from logging an error when every allocated cell is already
    // free.
    if (last != -1) ClearCell(last);
}

void Grid3D::ClearCell(int index) {
    if (!IsCellExists(index)) {
        LogNoCell(index);
        return;
    }
    // Freeing a free cell again must not make the count drift below the occupied cells.
    if (!_occuppiedCells[index]) return;
    _occuppiedCells[index] = false;
    --totalNumberOfFilledCell;
}

bool Grid3D::IsCellExists(int index) const {
    return index >= 0 && index < totalNumberOfAllocatedCell();
}

bool Grid3D::IsCellFilled(int index) const {
    if (!IsCellExists(index)) {
        LogNoCell(index);
        return false;
    }
    return _occuppiedCells[index];
}

void Grid3D::ClearFilledPositions() {
    // Flags and count must be reset together, or the count would no longer match the occupied
    // cells.
    _occuppiedCells.clear();
    totalNumberOfFilledCell = 0;
}

// Only the layout and the limit are registered; occupancy is built up by requests.
void Grid3D::Describe(engine::TypeBuilder<Grid3D>& t) {
    t.Field("numberOfRow", &Grid3D::numberOfRow);
    t.Field("numberOfColumn", &Grid3D::numberOfColumn);
    t.Field("numberOfLayer", &Grid3D::numberOfLayer);
    t.Field("rowGap", &Grid3D::rowGap);
    t.Field("columGap", &Grid3D::columGap);
    t.Field("layerGap", &Grid3D::layerGap);
    t.Field("MaximumAvailablePosition", &Grid3D::MaximumAvailablePosition);
}

NESTWORK_REGISTER(r.Component<Grid3D>());

}  // namespace TamberTemplate::Helper
