// Rect transforms: anchors and pivots, size changes, the sync with Transforms, re-parenting and
// the canvas scaler.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "UITestScene.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::ui;
using ui_test::ExpectRectNear;
using ui_test::ExpectVecNear;
using ui_test::Placement;
using ui_test::UITestScene;

namespace {

// A 400 x 200 parent at the centre of the 1080 x 1920 canvas: its canvas rect is (340, 860) to (740, 1060).
constexpr Rect PARENT{340.0f, 860.0f, 400.0f, 200.0f};

// One row of the anchor table: a child placed under the 400 x 200 parent and the canvas rect it
// must end up with.
struct AnchorCase {
    const char* name;
    // The braces in the table fill anchorMin, anchorMax, pivot, position and size in that order.
    // Size goes to SetSizeDelta, so along a stretched axis it is added to the span between the
    // anchors instead of being the size itself.
    Placement placement;
    Rect expected;  // canvas units
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages.
// It must stay in the same namespace as AnchorCase.
void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

class AnchorsAndPivots : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(AnchorsAndPivots, RectWorldPositionAndTransformAgree) {
    UITestScene s;
    engine::ui::RectTransform* parent = s.MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    const AnchorCase& c = GetParam();
    engine::ui::RectTransform* child = s.MakeRect("Child", parent, c.placement);

    // Every expected rect in the table is worked out from PARENT, so the parent is checked before
    // the child.
    ExpectRectNear(parent->CanvasRect(), PARENT);
    ExpectRectNear(child->CanvasRect(), c.expected);
    // For a stretched child this differs from the size in its placement: 400 - 20 by 200 - 40
    // gives 380 x 160 for an inset of (-20, -40).
    ExpectVecNear(child->Size(), c.expected.Size());
    // The Transform stands at the pivot; under an overlay canvas at scale 1, world = canvas units.
    const glm::vec2 pivotAt = c.expected.Min() + c.expected.Size() * c.placement.pivot;
    ExpectVecNear(glm::vec2(child->transform()->Position()), pivotAt);
    // The late pass leaves everything where it is.
    s.Step();
    ExpectRectNear(child->CanvasRect(), c.expected);
    // Reading the position back after the frame shows that the late pass has not rewritten the
    // authored value while syncing with the Transform.
    ExpectVecNear(child->AnchoredPosition(), c.placement.position);
}

// Expected rects follow from anchor point, then pivot, then size. PointAnchorCentre: the anchor is
// at (540, 960), position (10, 20) puts the pivot at (550, 980), and half of 100 x 50 back from
// there gives (500, 955). StretchAlongTheTopEdge: the top is 1060 - 5 = 1055 and the height 30, so
// y is 1025. The case names become test name suffixes, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorsAndPivots,
    ::testing::Values(AnchorCase{"PointAnchorCentre",
                                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}},
                                 {500, 955, 100, 50}},
                      AnchorCase{"PointAnchorLowerLeftPivotLowerLeft",
                                 {{0, 0}, {0, 0}, {0, 0}, {5, 6}, {30, 40}},
                                 {345, 866, 30, 40}},
                      AnchorCase{"PointAnchorUpperRightPivotUpperRight",
                                 {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}},
                                 {680, 1030, 50, 20}},
                      AnchorCase{"StretchBothWithInset",
                                 {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
                                 {350, 880, 380, 160}},
                      AnchorCase{"StretchAlongTheTopEdge",
                                 {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30}},
                                 {340, 1025, 400, 30}},
                      AnchorCase{"StretchLowerHalfPivotLowerLeft",
                                 {{0, 0}, {1, 0.5f}, {0, 0}, {10, 0}, {-10, 0}},
                                 {350, 860, 390, 100}}),
    [](const ::testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.name); });

// A parent resize must be visible in its children before any frame is stepped, both through
// CanvasRect and through the child's Transform. The later frame must then change nothing.
TEST(RectTransformTest, SizeDeltaChangesReachChildrenAtOnce) {
    UITestScene s;
    engine::ui::RectTransform* parent = s.MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    engine::ui::RectTransform* stretched =
        s.MakeRect("Stretched", parent, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}});
    // Anchored and pivoted at the parent's upper-right corner with no offset, so its Transform
    // position is exactly that corner.
    engine::ui::RectTransform* corner =
        s.MakeRect("Corner", parent, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10}});

    parent->SetSizeDelta({600, 300});
    // Centre stays (540, 960): the parent spans (240, 810) to (840, 1110).
    ExpectRectNear(parent->CanvasRect(), {240, 810, 600, 300});
    // Sized 600 - 20 by 300 - 20 about the unchanged centre (540, 960).
    ExpectRectNear(stretched->CanvasRect(), {250, 820, 580, 280});
    ExpectVecNear(glm::vec2(corner->transform()->Position()), {840, 1110});
    s.Step();
    ExpectRectNear(stretched->CanvasRect(), {250, 820, 580, 280});

    // The size along one axis, keeping the anchors: sizeDelta absorbs the difference.
    stretched->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(stretched->Size().x, 100);
    // The anchors span the parent's 600 units, so a width of 100 needs a sizeDelta of 100 - 600 =
    // -500.
    EXPECT_FLOAT_EQ(stretched->SizeDelta().x, -500);

    // Offsets: the corners relative to the anchors.
    stretched->SetOffsetMin({10, 20});
    // The two offsets together fix the whole rect and replace the width set above: x runs from 240
    // + 10 to 840 - 30 and y from 810 + 20 to 1110 - 40, which gives 560 x 240 at (250, 830).
    stretched->SetOffsetMax({-30, -40});
    ExpectRectNear(stretched->CanvasRect(), {250, 830, 560, 240});
    ExpectVecNear(stretched->OffsetMin(), {10, 20});
    ExpectVecNear(stretched->OffsetMax(), {-30, -40});
}

// The sync in the other direction: writing the Transform must update anchoredPosition, and the
// next frame must not pull the Transform back to the old rect values.
TEST(RectTransformTest, MovingTheTransformMovesTheRect) {
    UITestScene s;
    engine::ui::RectTransform* parent = s.MakeRect("Parent", nullptr, {0, 0}, {400, 200});
    engine::ui::RectTransform* child = s.MakeRect("Child", parent, {0, 0}, {50, 50});

    // World units under the overlay canvas are screen pixels.
    child->transform()->SetPosition({100, 200, 0});
    // The child is anchored at the parent's centre, (540, 960), so its anchored position is the
    // new world position less that point.
    ExpectVecNear(child->AnchoredPosition(), {100 - 540, 200 - 960});
    ExpectRectNear(child->CanvasRect(), {75, 175, 50, 50});
    s.Step();
    ExpectVecNear(glm::vec2(child->transform()->Position()), {100, 200});

    // z stays the Transform's; rect changes keep it.
    child->transform()->SetLocalPosition({0, 0, 5});
    // A size change makes the rect write its placement to the Transform again, which is where a z
    // of 5 could be lost.
    child->SetSizeDelta({60, 60});
    EXPECT_FLOAT_EQ(child->transform()->LocalPosition().z, 5);
    ExpectVecNear(child->AnchoredPosition(), {0, 0});
}

// The flag given to SetParent decides what survives: with true the place on screen stays and
// anchoredPosition is recomputed, with false anchoredPosition stays and the place is recomputed
// from the new parent.
TEST(RectTransformTest, ReparentingKeepsWorldPositionOrRectValues) {
    UITestScene s;
    engine::ui::RectTransform* a = s.MakeRect("A", nullptr, {-200, 0}, {200, 200});
    engine::ui::RectTransform* b = s.MakeRect("B", nullptr, {200, 300}, {300, 100});
    engine::ui::RectTransform* child =
        s.MakeRect("Child", a, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {30, 40}, {20, 20}});
    // A spans (240, 860) to (440, 1060), so the child's centre is at (270, 900) and this rect is
    // (260, 890, 20, 20).
    const Rect before = child->CanvasRect();

    child->transform()->SetParent(b->transform(), true);
    ExpectRectNear(child->CanvasRect(), before);
    s.Step();
    ExpectRectNear(child->CanvasRect(), before);
    // B's lower-left corner is at (540 + 200 - 150, 960 + 300 - 50).
    ExpectVecNear(child->AnchoredPosition(), before.Center() - glm::vec2(590, 1210));

    // Without keeping the world position the rect values stay and the position follows them.
    child->SetAnchoredPosition({30, 40});
    // Back under A with the original (30, 40), the child must land on its first rect again,
    // because its anchors, pivot and size were not touched on the way.
    child->transform()->SetParent(a->transform(), false);
    ExpectRectNear(child->CanvasRect(), before);
    ExpectVecNear(child->AnchoredPosition(), {30, 40});
}

// One scaler setup and screen size with the canvas scale factor it must give. The reference
// resolution stays at 1080 x 1920 throughout.
struct ScaleCase {
    const char* name;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    int width, height;
    float expected;
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class ScalerFactor : public ::testing::TestWithParam<ScaleCase> {};

// The factor is read straight after the screen changes, with no frame stepped, so it has to be up
// to date on demand.
TEST_P(ScalerFactor, FollowsTheScreen) {
    UITestScene s;
    const ScaleCase& c = GetParam();
    s.scaler->uiScaleMode = c.mode;
    s.scaler->screenMatchMode = c.match;
    s.scaler->matchWidthOrHeight = c.matchWidthOrHeight;
    // Set in every case, though only ConstantPixelSize may use it. A screen-scaled case that
    // picked it up would miss its expected value.
    s.scaler->scaleFactor = 2.0f;
    s.e.Screen().width = c.width;
    s.e.Screen().height = c.height;
    EXPECT_NEAR(s.canvas->ScaleFactor(), c.expected, 1e-5f);
    // Canvas size is screen pixels divided by the factor: 1080 x 960 at factor 2 is a canvas of
    // 540 x 480.
    ExpectVecNear(s.canvas->Size(), glm::vec2(c.width, c.height) / c.expected);
}

using SM = CanvasScaler::ScaleMode;
using MM = CanvasScaler::ScreenMatchMode;
// The width and height ratios to the reference decide each factor. LogBlendHalfway has ratios 2
// and 0.5, which cancel out to 1 when blended as logarithms, where a plain average would give
// 1.25. On 1080 x 960 the ratios are 1 and 0.5: Expand takes the smaller and Shrink the larger.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScalerFactor,
    ::testing::Values(
        ScaleCase{"ReferenceScreen", SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0, 1080, 1920, 1},
        ScaleCase{"HalfScreenByWidth", SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0, 540, 960, 0.5f},
        ScaleCase{"WideScreenByWidth", SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0, 1080, 960, 1},
        ScaleCase{"WideScreenByHeight", SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 1, 1080, 960, 0.5f},
        ScaleCase{"LogBlendHalfway", SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0.5f, 2160, 960, 1},
        ScaleCase{"Expand", SM::ScaleWithScreenSize, MM::Expand, 0, 1080, 960, 0.5f},
        ScaleCase{"Shrink", SM::ScaleWithScreenSize, MM::Shrink, 0, 1080, 960, 1},
        ScaleCase{"ConstantPixelSize", SM::ConstantPixelSize, MM::MatchWidthOrHeight, 0, 1080, 960, 2}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// Canvas units and screen pixels differ once the scale is not 1. CanvasRect and ScreenToCanvas
// work in the former, while world corners, Transform positions and ContainsScreenPoint work in the
// latter.
TEST(RectTransformTest, ScreenChangesKeepCanvasLayoutAndScaleWorld) {
    UITestScene s;
    engine::ui::RectTransform* panel =
        s.MakeRect("Panel", nullptr, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}});
    ExpectRectNear(panel->CanvasRect(), {870, 1810, 200, 100});

    // A half-size window: the layout in canvas units is the same, screen pixels halve.
    s.e.Screen().width = 540;
    s.e.Screen().height = 960;
    ExpectRectNear(panel->CanvasRect(), {870, 1810, 200, 100});
    const auto world = panel->GetWorldCorners();
    // Corner 0 is the lower left and corner 2 the upper right: (870, 1810) and (1070, 1910)
    // halved.
    ExpectVecNear(glm::vec2(world[0]), {435, 905});
    ExpectVecNear(glm::vec2(world[2]), {535, 955});
    EXPECT_TRUE(panel->ContainsScreenPoint({500, 930}));
    // This is the panel's lower-left corner in canvas units. Taken as pixels it lies outside the
    // 540 x 960 screen, so a hit here would mean the units were mixed up.
    EXPECT_FALSE(panel->ContainsScreenPoint({870, 1810}));
    s.Step();
    // The Transform stands at the upper-right pivot and takes the new scale by the end of the
    // frame.
    ExpectVecNear(glm::vec2(panel->transform()->Position()), {535, 955});
    ExpectVecNear(s.canvas->ScreenToCanvas({535, 955}), {1070, 1910});
}

// A zero reference width cannot be divided by, so the factor falls back to 1. The factor is read
// once directly and three frames follow, yet the error may be recorded only once.
TEST(RectTransformTest, BadScalerSettingsLogOnceAndScaleByOne) {
    UITestScene s;
    // Keeps the expected error out of the test output. The engine's log records still receive it,
    // and the console is switched on again before the count is checked.
    Log::SetConsoleEnabled(false);
    s.scaler->referenceResolution = {0, 1920};
    EXPECT_FLOAT_EQ(s.canvas->ScaleFactor(), 1.0f);
    s.Step(3);
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(s.e.LogRecords().Count(LogLevel::Error, "referenceResolution must be above 0"), 1);
}

}  // namespace
