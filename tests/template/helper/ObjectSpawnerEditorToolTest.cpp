// The pattern spawner: the positions of each pattern (the ends of arcs and whole circles, the
// disc's rings with their rounding, the spiral's spacing), the objects a pattern makes and where,
// and what it refuses.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/core/Transform.h"
#include "support/GameTestFixture.h"
#include "support/VectorExpect.h"
#include "template/helper/ObjectSpawnerEditorTool.h"

namespace nestwork_test {
namespace {

using Tool = TamberTemplate::Helper::ObjectSpawnerEditorTool;

TEST(PatternPoints, LinesSquaresAndCubesSpreadEvenlyAroundTheCentre) {
    // The direction is given with length 2 but only its direction counts: five copies over a
    // length of 8 stand 2 apart, from -4 to 4.
    auto line = Tool::LinePoints(5, {0, 0, 2}, 8.0f);
    ASSERT_EQ(line.size(), 5u);
    test_support::ExpectNear(line.front().position, {0, 0, -4});
    test_support::ExpectNear(line[2].position, {0, 0, 0});
    test_support::ExpectNear(line.back().position, {0, 0, 4});
    // A single copy has no gaps to divide the length by, and it stands in the centre.
    test_support::ExpectNear(Tool::LinePoints(1, {1, 0, 0}, 8.0f)[0].position, {0, 0, 0});

    // Three across a width of 4 give x = -2, 0, 2, and two over a height of 1 give y = -0.5 and
    // 0.5. The name holds the column first, then the row.
    auto square = Tool::SquarePoints(3, 2, 4.0f, 1.0f);
    ASSERT_EQ(square.size(), 6u);
    EXPECT_EQ(square[0].name, "Point_0_0");
    EXPECT_EQ(square[5].name, "Point_2_1");
    test_support::ExpectNear(square[0].position, {-2, -0.5f, 0});
    test_support::ExpectNear(square[5].position, {2, 0.5f, 0});

    // 2 * 3 * 4 copies. The last one stands at half of each size from the centre.
    auto cube = Tool::CubePoints(2, 3, 4, 2.0f, 2.0f, 3.0f);
    ASSERT_EQ(cube.size(), 24u);
    EXPECT_EQ(cube.back().name, "Point_1_2_3") << "depth in the name: no two copies share one";
    test_support::ExpectNear(cube.back().position, {1, 1, 1.5f});

    // A count of zero or less in any direction gives an empty list, with no partial shape.
    for (auto empty : {Tool::LinePoints(0, {1, 0, 0}, 1), Tool::SquarePoints(0, 3, 1, 1),
                       Tool::CirclePoints(-1, 1, 360), Tool::CubePoints(1, 0, 1, 1, 1, 1)})
        EXPECT_TRUE(empty.empty());
}

TEST(PatternPoints, CirclesStartUpAndTurnAboutForwardWithoutDoublingAWholeCircle) {
    struct Case {
        int count;
        float arc;
        float lastDegrees;  // the last copy's turn from up
    };
    // An open arc has a copy at both ends, so its step is arc / (count - 1): 3 copies over 180
    // degrees turn by 90 each. Whole turns divide by the count, as the end falls on the start: 4
    // over 360 end at 270, and 6 over 720 turn by 120 and end at 600. A single copy stays at the
    // top.
    for (const Case& c : {Case{3, 180.0f, 180.0f}, Case{5, 90.0f, 90.0f}, Case{4, 360.0f, 270.0f},
                          Case{6, 720.0f, 600.0f}, Case{1, 360.0f, 0.0f}, Case{1, 90.0f, 0.0f}}) {
        auto points = Tool::CirclePoints(c.count, 2.0f, c.arc);
        ASSERT_EQ(static_cast<int>(points.size()), c.count);
        test_support::ExpectNear(points.front().position, {0, 2, 0});
        const glm::vec3 last =
            glm::angleAxis(glm::radians(c.lastDegrees), glm::vec3(0, 0, 1)) * glm::vec3(0, 2, 0);
        test_support::ExpectNear(points.back().position, last);
        // Four copies on radius 2 have neighbours about 2.83 apart, while a doubled one would be
        // at distance 0.
        if (c.arc == 360.0f && c.count > 1) {
            EXPECT_GT(glm::distance(points.front().position, points.back().position), 1.0f)
                << "the last copy of a whole circle does not lie on the first";
        }
    }
}

TEST(PatternPoints, DiscRingsShrinkByTheRoundedReduction) {
    // The counts are those of the rings from the outside in.
    struct Case {
        int outer;
        float radius;
        int circles;
        std::vector<int> counts;
    };
    // Each ring has outer / circles fewer copies than the one around it, rounded once with halves
    // going to the even number. For 12 over 3 the reduction is 4, giving 12, 8, 4; for 3 over 2 it
    // is 2, giving 3, 1. No circles means no rings.
    for (const Case& c :
         {Case{12, 6.0f, 3, {12, 8, 4}}, Case{10, 4.0f, 4, {10, 8, 6, 4}},  // 2.5 rounds to the even 2
          Case{14, 4.0f, 4, {14, 10, 6, 2}},                                // 3.5 rounds to the even 4
          Case{5, 5.0f, 4, {5, 4, 3, 2}},                                   // 1.25 rounds to 1
          Case{3, 3.0f, 2, {3, 1}},                                         // 1.5 rounds to 2
          Case{4, 4.0f, 0, {}}}) {
        const auto rings = Tool::DiscRings(c.outer, c.radius, c.circles);
        ASSERT_EQ(rings.size(), c.counts.size()) << c.outer << "/" << c.circles;
        for (size_t i = 0; i < rings.size(); ++i) {
            EXPECT_EQ(rings[i].count, c.counts[i]) << c.outer << "/" << c.circles << " ring " << i;
            // Radii shrink in equal steps and stop short of the centre: radius 6 with 3 circles
            // gives 6, 4, 2.
            EXPECT_FLOAT_EQ(rings[i].radius, c.radius - c.radius / c.circles * i);
        }
    }
}

TEST(PatternPoints, SpiralsGrowOutwardsAndCanKeepTheirNeighboursApartByDelta) {
    // The count is a float and k runs while it is below it, so 4.5 gives k = 0 to 4, five copies.
    auto plain = Tool::SpiralPoints(4.5f, 1.0f, 0.5f, 0.3f, false);
    ASSERT_EQ(plain.size(), 5u) << "k < 4.5";
    for (size_t k = 0; k < plain.size(); ++k) {
        // Radius and angle both grow by a fixed amount per copy. Starting at up and moving towards
        // +x, the spiral turns the opposite way to the circles above.
        const float r = 1.0f + 0.5f * k, theta = 0.3f * k;
        test_support::ExpectNear(plain[k].position, {r * std::sin(theta), r * std::cos(theta), 0});
    }
    // With the last argument true, the fourth one is a distance between neighbours and no longer
    // an angle. On a constant radius of 2, a distance of 0.5 needs a turn of 2 * asin(0.25 / 2),
    // about 0.25 radians.
    auto even = Tool::SpiralPoints(8, 2.0f, 0.0f, 0.5f, true);
    for (size_t k = 1; k < even.size(); ++k)
        EXPECT_NEAR(glm::distance(even[k].position, even[k - 1].position), 0.5f, 1e-4f);
    // A step longer than the circle is half a turn, not a number that is no number.
    for (const auto& p : Tool::SpiralPoints(3, 0.1f, 0.0f, 5.0f, true))
        EXPECT_TRUE(std::isfinite(p.position.x));
}

class SpawnerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Patterns can only be made in development mode, so the engine is started again with it
        // switched on.
        StartEngine(/*developmentMode*/ true);
    }
    Tool* MakeTool(const std::function<void(Tool&)>& setup) {
        auto* ball = E().GetSystem<engine::AssetDatabase>().Load<engine::Template>(
            "templates/gameplay/rock.template.json");
        return Make<Tool>("Spawner", [&](Tool& t) {
            // Set before the caller's setup, so that a case can take the prefab away again.
            t.ballPrefab = ball;
            setup(t);
        });
    }
};

TEST_F(SpawnerTest, APatternIsAParentUnderTheToolWithOneCopyPerPoint) {
    Tool* tool = MakeTool([](Tool& t) {
        t.transform()->SetPosition({10, 0, 0});
        // The turn about x takes the tool's y to world +z and its z to world -y, so the pattern
        // centre of (0, 0, -1) ends up one unit above the tool, at (10, 1, 0).
        t.transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));  // lying down
        t.space = engine::Space::Self;
        t.patternCenter = {0, 0, -1};  // one unit above the tool, in its own axes
        t.builderPattern = Tool::Pattern::Circle;
        t.numberOfBallsCircle = 4;
        t.radiusCircle = 3.0f;
        t.spawnScale = 0.5f;
    });
    engine::GameObject* pattern = tool->CreatePattern();
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->Name(), "Circle Pattern");
    EXPECT_EQ(pattern->Parent(), tool->gameObject());
    test_support::ExpectNear(pattern->transform()->Position(), {10, 1, 0});
    ASSERT_EQ(pattern->ChildCount(), 4);
    engine::GameObject* first = pattern->Child(0);
    EXPECT_EQ(first->Name(), "Point_0");
    EXPECT_TRUE(tool->IsCopyInLastPattern(first));
    // The circle lies on the ground: "up" of the pattern is world +z.
    test_support::ExpectNear(first->transform()->Position(), {10, 1, 3});
    // The scale is checked in world space, so nothing between the copy and the scene root may
    // change it.
    test_support::ExpectNear(first->transform()->LossyScale(), glm::vec3(0.5f));
    test_support::ExpectNear(first->transform()->Up(), {0, 1, 0});  // copies stand as the prefab stands
    EXPECT_TRUE(tool->ShowsSettingsOf(Tool::Pattern::Circle));
    EXPECT_FALSE(tool->ShowsSettingsOf(Tool::Pattern::Line));

    // Removal takes effect at once, with no step in between. The second call finds no pattern left
    // and answers false.
    EXPECT_TRUE(tool->RemoveLastPattern());
    EXPECT_EQ(tool->gameObject()->ChildCount(), 0);
    EXPECT_FALSE(tool->RemoveLastPattern());
}

TEST_F(SpawnerTest, ADiscKeepsItsRingsUnderItsOwnParent) {
    Tool* tool = MakeTool([](Tool& t) {
        t.builderPattern = Tool::Pattern::Disc;
        t.numberOfBallsOfOuterCircle = 12;
        t.radiusDisc = 6.0f;
        t.numberOfCircles = 3;
    });
    engine::GameObject* disc = tool->CreatePattern();
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->Name(), "Disc Pattern");
    // Each ring is built as a circle pattern of its own, so without being moved the rings would
    // count as children of the tool.
    EXPECT_EQ(tool->gameObject()->ChildCount(), 1) << "the rings moved under the disc";
    ASSERT_EQ(disc->ChildCount(), 3);
    int copies = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(disc->Child(i)->Name(), "Circle Pattern");
        copies += disc->Child(i)->ChildCount();
    }
    // The rings hold 12, 8 and 4 copies.
    EXPECT_EQ(copies, 24);
}

TEST_F(SpawnerTest, BadSettingsAndPlayerBuildsMakeNothing) {
    struct Case {
        // Both the part of the error message to look for and the label printed on failure.
        const char* why;
        std::function<void(Tool&)> setup;
    };
    // Each setup changes only what its case needs. Those that name no pattern rely on the line
    // being the default.
    const Case cases[] = {
        {"ballPrefab is not set", [](Tool& t) { t.ballPrefab = nullptr; }},
        {"numberOfCircles must be 1 or more",
         [](Tool& t) {
             t.builderPattern = Tool::Pattern::Disc;
             t.numberOfCircles = 0;
         }},
        {"numberOfBallsLine must be 1 or more", [](Tool& t) { t.numberOfBallsLine = 0; }},
        {"every copy count of the cube",
         [](Tool& t) {
             t.builderPattern = Tool::Pattern::Cube;
             t.numberOfDepthBallCube = -2;
         }},
        {"numberOfBallsSpiral must be 1 or more",
         [](Tool& t) {
             t.builderPattern = Tool::Pattern::Spiral;
             // This would give one copy under the rule k < 0.5, yet the tool asks for at least 1.
             t.numberOfBallsSpiral = 0.5f;
         }},
        // Too many copies: counted before the first is made, whatever the pattern.
        {"make 10001 copies, more than the 10000 a pattern may hold", [](Tool& t) { t.numberOfBallsLine = 10001; }},
        {"make 40000 copies",
         [](Tool& t) {
             t.builderPattern = Tool::Pattern::Square;
             t.numberOfWidthBallSquare = t.numberOfHeightBallSquare = 200;
         }},
        {"make 10648 copies",
         [](Tool& t) {
             t.builderPattern = Tool::Pattern::Cube;
             // 22 * 22 * 22 = 10648, just over the limit, though each count is small by itself.
             t.numberOfWidthBallCube = t.numberOfHeightBallCube = t.numberOfDepthBallCube = 22;
         }},
        {"more than the 10000 a pattern may hold",  // (2^31 - 1)^2, no int overflow
         [](Tool& t) {
             t.builderPattern = Tool::Pattern::Square;
             t.numberOfWidthBallSquare = t.numberOfHeightBallSquare = 2147483647;
         }},
        {"more than the 10000 a pattern may hold",  // rings of ten, two billion of them
         [](Tool& t) {
             t.builderPattern = Tool::Pattern::Disc;
             t.numberOfCircles = 2147483647;
         }},
        {"more than the 10000 a pattern may hold",
         [](Tool& t) {
             t.builderPattern = Tool::Pattern::Spiral;
             // Far beyond what an int can hold, so the count has to be compared before it is
             // converted.
             t.numberOfBallsSpiral = 1e30f;
         }},
    };
    for (const Case& c : cases) {
        Tool* tool = MakeTool(c.setup);
        EXPECT_EQ(tool->CreatePattern(), nullptr) << c.why;
        EXPECT_TRUE(Logged(engine::LogLevel::Error, c.why)) << c.why;
        // A refusal leaves nothing behind, not even an empty pattern parent.
        EXPECT_EQ(tool->gameObject()->ChildCount(), 0) << c.why;
    }
    Tool* most = MakeTool([](Tool& t) {
        t.builderPattern = Tool::Pattern::Square;
        // 100 * 100 is exactly the limit, which is itself allowed; 10001 in the table above is the
        // first count refused.
        t.numberOfWidthBallSquare = t.numberOfHeightBallSquare = 100;
    });
    ASSERT_NE(most->CreatePattern(), nullptr) << "the most a pattern may hold is made";
    EXPECT_EQ(most->LastPattern()->ChildCount(), Tool::MAX_COPIES);

    // Starts the engine as a player build would. The tool has its default settings and a prefab,
    // so the mode is the reason for the refusal.
    StartEngine(/*developmentMode*/ false);
    Tool* tool = MakeTool([](Tool&) {});
    EXPECT_EQ(tool->CreatePattern(), nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "development mode only"));
}

}  // namespace
}  // namespace nestwork_test
