// VolumeFiller: boxes inside the volume that never overlap or touch, bounded trials with the
// fixed message when no spot is found, repeatable draws, and spots given back.
#include <vector>

#include "support/GameTestFixture.h"
#include "support/VectorExpect.h"
#include "template/helper/VolumeFiller.h"

namespace nestwork_test {
namespace {

using engine::Bounds;
using TamberTemplate::Helper::VolumeFiller;

// Tests the filler's two geometric predicates on fixed boxes first, then uses those same
// predicates to judge the positions it draws at random. FindPositionToBounds tries random spots up
// to the trial limit, records each box it places and reports failure by its return value, a zero
// position and this logged message. Recorded boxes, whether placed or marked, block later ones
// until Release takes them out. The random tests therefore assert rules that hold for any draw,
// not particular coordinates.
constexpr const char* NO_SPOT = "Couldnt generate position in scope of trials";

// The second argument is half the size: half-extents of 1 make a box 2 units wide.
Bounds Box(glm::vec3 center, glm::vec3 halfExtents) {
    return Bounds{center, halfExtents};
}

using VolumeFillerTest = GameTest;

TEST_F(VolumeFillerTest, InsideAndOverlapTestsCountSurfacesAndTouching) {
    const Bounds volume = Box({0, 0, 0}, {1, 1, 1});
    struct Case {
        Bounds box;
        bool inside;
    };
    // Surfaces count as inside: 0.5 + 0.5 = 1 just reaches the wall and passes, while 0.51 + 0.5 =
    // 1.01 does not. The last box pokes out below, at -0.9 - 0.2 = -1.1.
    for (const Case& c :
         {Case{Box({0, 0, 0}, {0.5f, 0.5f, 0.5f}), true}, Case{Box({0.5f, 0, 0}, {0.5f, 1, 1}), true},
          Case{Box({0.51f, 0, 0}, {0.5f, 0.5f, 0.5f}), false},
          Case{Box({0, 0, 0}, {1.01f, 0.1f, 0.1f}), false},
          Case{Box({0, -0.9f, 0}, {0.1f, 0.2f, 0.1f}), false}})
        EXPECT_EQ(VolumeFiller::BoundsIsEncapsulated(volume, c.box), c.inside)
            << c.box.center.x << "," << c.box.center.y << " +- " << c.box.extents.x;

    const Bounds a = Box({0, 0, 0}, {1, 1, 1});
    struct Pair {
        Bounds b;
        bool overlaps;
    };
    for (const Pair& p :
         {Pair{Box({2, 0, 0}, {1, 1, 1}), true},  // faces touch
          Pair{Box({2, 2, 2}, {1, 1, 1}), true},  // corners touch
          Pair{Box({2.01f, 0, 0}, {1, 1, 1}), false}, Pair{Box({0, 0, -2.5f}, {1, 1, 1}), false},
          Pair{Box({0.5f, 0.5f, 0.5f}, {0.1f, 0.1f, 0.1f}), true}})
        EXPECT_EQ(VolumeFiller::Intersects(a, p.b), p.overlaps) << p.b.center.x << "," << p.b.center.z;
}

TEST_F(VolumeFillerTest, PlacedBoxesLieInsideAndNeverOverlapOrTouch) {
    const Bounds volume = Box({5, 0.5f, -3}, {6, 0.5f, 6});
    VolumeFiller filler(volume, 200);
    // The centre is left at zero although the volume lies elsewhere; what counts is the size, and
    // the position is what the filler finds.
    const Bounds piece = Box({}, {0.5f, 0.2f, 0.3f});
    int placed = 0;
    for (int i = 0; i < 40; ++i) {
        glm::vec3 at;
        if (filler.FindPositionToBounds(piece, at)) ++placed;
    }
    EXPECT_GE(placed, 30);  // a 12 x 12 floor has room for many more than 40 such boxes
    const std::vector<Bounds>& boxes = filler.FilledBounds();
    // Only successful searches may leave a record, so failures must not add boxes.
    ASSERT_EQ(static_cast<int>(boxes.size()), placed);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(VolumeFiller::BoundsIsEncapsulated(volume, boxes[i])) << i;
        test_support::ExpectNear(boxes[i].extents, piece.extents);
        for (size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(VolumeFiller::Intersects(boxes[i], boxes[j])) << i << " and " << j;
    }
}

TEST_F(VolumeFillerTest, ABoxThatCannotFitFailsAfterItsTrialsWithTheMessage) {
    struct Case {
        const char* what;
        Bounds box;
        int trials;
    };
    for (const Case& c : {Case{"wider than the volume", Box({}, {2.5f, 0.1f, 0.1f}), 50},
                          Case{"taller than the volume", Box({}, {0.1f, 1.5f, 0.1f}), 50},
                          Case{"no trials", Box({}, {0.1f, 0.1f, 0.1f}), 0},
                          Case{"negative trials", Box({}, {0.1f, 0.1f, 0.1f}), -3}}) {
        E().LogRecords().Clear();
        VolumeFiller filler(Box({0, 0, 0}, {2, 1, 2}), c.trials);
        // Starts at 7 so that the zero checked below is visibly written by the failed call.
        glm::vec3 at(7.0f);
        EXPECT_FALSE(filler.FindPositionToBounds(c.box, at)) << c.what;
        // The second call shows that a failure is reported each time, giving the two errors
        // counted below.
        EXPECT_FALSE(filler.FindPositionToBounds(c.box, at)) << c.what;
        test_support::ExpectNear(at, glm::vec3(0.0f));
        EXPECT_TRUE(filler.FilledBounds().empty()) << c.what;
        EXPECT_EQ(E().LogRecords().Count(engine::LogLevel::Error, NO_SPOT), 2) << c.what;
    }
}

TEST_F(VolumeFillerTest, AFullVolumeRefusesUntilASpotIsGivenBack) {
    // Any two boxes of half-size 0.6 in a volume of half-size 1 overlap: room for one only.
    VolumeFiller filler(Box({0, 0, 0}, {1, 1, 1}), 2000);
    // To stay inside, a centre must lie within 0.4 of the middle, so two centres differ by at most
    // 0.8 on an axis, less than the 1.2 needed to keep the boxes apart.
    const Bounds big = Box({}, {0.6f, 0.6f, 0.6f});
    glm::vec3 first, second, third;
    ASSERT_TRUE(filler.FindPositionToBounds(big, first));
    EXPECT_FALSE(filler.FindPositionToBounds(big, second));
    EXPECT_EQ(filler.FilledBounds().size(), 1u);

    // Release wants the position that was handed out; 0.01 off matches nothing and frees nothing.
    EXPECT_FALSE(filler.Release(first + glm::vec3(0.01f, 0, 0)));
    EXPECT_TRUE(filler.Release(first));
    EXPECT_TRUE(filler.FilledBounds().empty());
    EXPECT_TRUE(filler.FindPositionToBounds(big, third));

    // A marked box keeps later boxes clear of it.
    VolumeFiller marked(Box({0, 0, 0}, {2, 0.5f, 0.5f}), 500);
    // The marked box covers x from -2 to 0, so a piece with half-width 0.2 must have its centre
    // beyond 0.2.
    marked.MarkFilled(Box({-1, 0, 0}, {1, 0.5f, 0.5f}));  // the left half is taken
    for (int i = 0; i < 3; ++i) {
        glm::vec3 at;
        // Running out of trials is allowed here; only the spots that are found are judged.
        if (marked.FindPositionToBounds(Box({}, {0.2f, 0.1f, 0.1f}), at)) {
            EXPECT_GT(at.x, 0.2f - 1e-4f) << i;
        }
    }
}

TEST_F(VolumeFillerTest, TheSameSeedGivesTheSamePositions) {
    auto run = [&] {
        StartEngine();  // a fresh engine with the fixture's seed
        VolumeFiller filler(Box({0, 0, 0}, {5, 1, 5}), 100);
        std::vector<glm::vec3> out;
        for (int i = 0; i < 8; ++i) {
            glm::vec3 at;
            filler.FindPositionToBounds(Box({}, {0.4f, 0.4f, 0.4f}), at);
            out.push_back(at);
        }
        return out;
    };
    const std::vector<glm::vec3> a = run(), b = run();
    // A tolerance of 0 asks for identical numbers, not merely close ones.
    for (size_t i = 0; i < a.size(); ++i) test_support::ExpectNear(a[i], b[i], 0.0f);
    // Rules out a run that repeats itself only because it returns one constant position.
    EXPECT_NE(a[0], a[1]);
}

}  // namespace
}  // namespace nestwork_test
