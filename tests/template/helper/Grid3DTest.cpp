// Grid3D: index <-> coordinates <-> world position, lowest free cell first, freeing from the
// top, the allocation limit, and grids that have no cells.
#include <array>
#include <optional>

#include "engine/core/Transform.h"
#include "support/GameTestFixture.h"
#include "support/VectorExpect.h"
#include "template/helper/Grid3D.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Helper::Grid3D;

class Grid3DTest : public GameTest {
protected:
    Grid3D* MakeGrid(int rows = 3, int columns = 3, int layers = 3) {
        return Make<Grid3D>("Grid", [&](Grid3D& g) {
            g.numberOfRow = rows;
            g.numberOfColumn = columns;
            g.numberOfLayer = layers;
        });
    }
    // Occupies n cells and returns their positions.
    std::vector<glm::vec3> Fill(Grid3D& grid, int n) {
        std::vector<glm::vec3> out;
        for (int i = 0; i < n; ++i) {
            std::optional<glm::vec3> p = grid.RequestNextPosition();
            EXPECT_TRUE(p.has_value()) << "request " << i;
            out.push_back(p.value_or(glm::vec3(-99.0f)));
        }
        return out;
    }
};

TEST_F(Grid3DTest, IndicesRunAlongZThenXWrappingAtTheRowCountThenClimb) {
    struct Case {
        int rows, layers, index;
        std::array<int, 3> coordinates;
    };
    for (const Case& c : {Case{2, 3, 0, {0, 0, 0}}, Case{2, 3, 4, {1, 0, 1}}, Case{2, 3, 6, {0, 1, 0}},
                          Case{2, 3, 11, {1, 1, 2}}, Case{3, 3, 2, {0, 0, 2}}, Case{3, 3, 3, {1, 0, 0}},
                          Case{3, 3, 9, {0, 1, 0}}, Case{1, 1, 5, {0, 5, 0}}}) {
        Grid3D* grid = MakeGrid(c.rows, 7, c.layers);  // the column count plays no part
        EXPECT_EQ(grid->CalculateCoordinates(c.index), c.coordinates)
            << c.rows << " rows, " << c.layers << " layers, index " << c.index;
    }
}

TEST_F(Grid3DTest, CellPositionsAreBoxCentresThroughTheGridTransform) {
    Grid3D* grid = MakeGrid();
    // Defaults: cells 0, 1, 2 go along z, 3 starts the next x column, 9 the next layer up.
    const std::vector<glm::vec3> p = Fill(*grid, 10);
    test_support::ExpectNear(p[0], {0.5f, 0.5f, 0.5f});
    test_support::ExpectNear(p[1], {0.5f, 0.5f, 1.5f});
    test_support::ExpectNear(p[2], {0.5f, 0.5f, 2.5f});
    test_support::ExpectNear(p[3], {1.5f, 0.5f, 0.5f});
    test_support::ExpectNear(p[9], {0.5f, 1.5f, 0.5f});

    // Gaps scale each axis; the transform's position, rotation and scale apply.
    grid->columGap = 2.0f;
    grid->rowGap = 0.5f;
    grid->layerGap = 4.0f;
    test_support::ExpectNear(grid->CalculatePosition(1, 2, 1), {3.0f, 1.25f, 6.0f});
    grid->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    grid->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});  // local +z turns to world +x
    grid->transform()->SetLocalScale(glm::vec3(2.0f));
    test_support::ExpectNear(grid->CalculatePosition(0, 0, 0), {10.0f + 4.0f, 0.5f, -2.0f});
    test_support::ExpectNear(grid->CalculatePosition(std::vector<int>{0, 0, 0}), {14.0f, 0.5f, -2.0f});
    test_support::ExpectNear(grid->CalculatePosition(std::vector<int>{0, 0}), glm::vec3(0.0f));
}

TEST_F(Grid3DTest, FillsTheLowestFreeCellAndFreesFromTheTop) {
    Grid3D* grid = MakeGrid();
    const std::vector<glm::vec3> first = Fill(*grid, 5);
    EXPECT_EQ(grid->RequestLastFullIndex(), 4);
    test_support::ExpectNear(grid->RequestLastPosition(), first[4]);

    grid->ClearLastPosition();
    grid->ClearLastPosition();
    EXPECT_EQ(grid->totalNumberOfFilledCell, 3);
    EXPECT_EQ(grid->totalNumberOfAllocatedCell(), 5);  // freed cells stay allocated
    EXPECT_FALSE(grid->IsCellFilled(3));
    EXPECT_TRUE(grid->IsCellFilled(2));
    EXPECT_EQ(grid->RequestLastFullIndex(), 2);

    // The next requests reuse 3 and 4, then allocate 5.
    const std::vector<glm::vec3> again = Fill(*grid, 3);
    test_support::ExpectNear(again[0], first[3]);
    test_support::ExpectNear(again[1], first[4]);
    test_support::ExpectNear(again[2], grid->CalculatePosition(1, 0, 2));
    EXPECT_EQ(grid->totalNumberOfAllocatedCell(), 6);
    EXPECT_EQ(grid->totalNumberOfFilledCell, 6);

    // A hole in the middle is filled before the top grows.
    grid->ClearCell(1);
    EXPECT_EQ(grid->totalNumberOfFilledCell, 5);
    test_support::ExpectNear(grid->RequestNextPosition().value(), first[1]);

    grid->ClearFilledPositions();
    EXPECT_EQ(grid->totalNumberOfAllocatedCell(), 0);
    EXPECT_EQ(grid->RequestLastFullIndex(), -1);
    test_support::ExpectNear(grid->RequestLastPosition(), glm::vec3(0.0f));
    test_support::ExpectNear(grid->RequestNextPosition().value(), first[0]);
}

TEST_F(Grid3DTest, TheLimitIsTheHighestIndexAllocatedAndZeroMeansNone) {
    struct Case {
        int limit, cells;  // cells handed out before the grid answers none (-1: never, in 300)
    };
    for (const Case& c : {Case{81, 82}, Case{2, 3}, Case{1, 2}, Case{0, -1}, Case{-5, -1}}) {
        Grid3D* grid = MakeGrid();
        grid->MaximumAvailablePosition = c.limit;
        int given = 0;
        while (given < 300 && grid->RequestNextPosition()) ++given;
        EXPECT_EQ(given, c.cells < 0 ? 300 : c.cells) << "limit " << c.limit;
        if (c.cells < 0) continue;
        // Reusing a freed cell is never limited.
        grid->ClearLastPosition();
        EXPECT_TRUE(grid->RequestNextPosition().has_value()) << "limit " << c.limit;
        EXPECT_FALSE(grid->RequestNextPosition().has_value()) << "limit " << c.limit;
    }
}

TEST_F(Grid3DTest, UnknownCellsAreReportedAndChangeNothing) {
    Grid3D* grid = MakeGrid();
    Fill(*grid, 2);
    grid->ClearCell(7);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "There is no cell 7"));
    EXPECT_FALSE(grid->IsCellFilled(-1));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "There is no cell -1"));
    EXPECT_EQ(grid->totalNumberOfFilledCell, 2);
    EXPECT_TRUE(grid->IsCellExists(1));
    EXPECT_FALSE(grid->IsCellExists(2));

    // Freeing a free cell twice does not make the count drift.
    grid->ClearCell(1);
    grid->ClearCell(1);
    EXPECT_EQ(grid->totalNumberOfFilledCell, 1);
    EXPECT_EQ(grid->RequestLastFullIndex(), 0);
}

TEST_F(Grid3DTest, AGridWithNoCellsHandsOutNothingWithOneError) {
    struct Case {
        int rows, columns, layers;
    };
    for (const Case& c : {Case{0, 3, 3}, Case{3, 0, 3}, Case{3, 3, 0}, Case{-1, -1, 3}}) {
        E().LogRecords().Clear();
        Grid3D* grid = MakeGrid(c.rows, c.columns, c.layers);
        const std::string size =
            std::to_string(c.rows) + " x " + std::to_string(c.columns) + " x " + std::to_string(c.layers);
        EXPECT_FALSE(grid->RequestNextPosition().has_value()) << size;
        EXPECT_FALSE(grid->RequestNextPosition().has_value()) << size;
        EXPECT_EQ(E().LogRecords().Count(engine::LogLevel::Error, "has no cells"), 1) << size;
        EXPECT_EQ(grid->totalNumberOfFilledCell, 0) << size;
        test_support::ExpectNear(grid->RequestLastPosition(), glm::vec3(0.0f));
        if (c.rows <= 0 || c.layers <= 0) {  // no division by a zero count
            EXPECT_EQ(grid->CalculateCoordinates(5), (std::array<int, 3>{0, 0, 0})) << size;
        }
        grid->ClearLastPosition();  // nothing to free, nothing logged
        EXPECT_EQ(E().LogRecords().Count(engine::LogLevel::Error, "There is no cell"), 0) << size;
    }
}

}  // namespace
}  // namespace nestwork_test
