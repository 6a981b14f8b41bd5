// The house phase played by fingers: placement, unboxing, product verdicts, the progress bar.
#include "TestLevel.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenSystem.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Button.h"
#include "engine/ui/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/HouseFloor.h"
#include "game/ui/VerdictMarks.h"

using namespace Nestwork;

namespace gameplay_test {
namespace {

// Tests here start once the vehicle phase has been played through, so collecting the cradles has
// already left its haptics and reports behind, and counts of those include it.
class HousePhase : public GameplayTest {
protected:
    // Without an argument the layout is the default one with two cradles, which the tests rely on
    // when they use boxes 0 and 1.
    void Enter(const LevelLayout& layout = {}) {
        Build(layout);
        PlayVehiclePhase();
    }
    bool ButtonShown() const { return continueButton->gameObject()->ActiveSelf(); }
    // Counts what the bar displays, not what the manager believes. Each isComplete() adds 0 or 1,
    // so with two cradles the result runs from 0 to 2.
    int CompleteNodes() const {
        int n = 0;
        for (UINode* node : bar->GetComponentsInChildren<UINode>()) n += node->isComplete();
        return n;
    }
};

// Camera, roof state and shadows are checked before a frame is stepped, so they must change in the
// same call that enters the phase. The bar's nodes are read one frame later.
TEST_F(HousePhase, EnteringPlacesTheBoxesAndOpensTheHouse) {
    Enter();
    EXPECT_EQ(cameras->CurrentStatus(), HOUSE_VIEW);
    EXPECT_TRUE(HouseOf()->IsRoofOpen());
    EXPECT_EQ(manager->directionalLight->shadows, engine::LightShadows::None);
    Step();
    EXPECT_EQ(bar->NodeCount(), 2) << "one node per cradle";
    EXPECT_FALSE(ButtonShown());
    for (int i = 0; i < 2; ++i) {
        engine::Transform* box = BoxAt(i)->transform();
        EXPECT_EQ(box->Parent()->gameObject()->Name(), "Placement" + std::to_string(i));
        // A zero local position under the placement means the box was moved to the placement's own
        // origin, not just given a new parent.
        EXPECT_EQ(box->LocalPosition(), glm::vec3(0.0f));
        EXPECT_TRUE(BoxAt(i)->GetComponent<engine::BoxCollider>()->IsEnabled()) << "tappable";
        EXPECT_TRUE(BoxAt(i)->shakeAnimation->IsPlaying()) << "shaking";
    }
    engine::Transform* roof = Find("Roof")->transform();
    // Long enough for the lift to finish; the roof must stay active until then and is deactivated
    // at the end of it.
    StepSeconds(1.1f);
    EXPECT_NEAR(roof->LocalPosition().y, 25.0f, 1e-3f) << "lifted by roofHiddenHeight";
    EXPECT_FALSE(roof->gameObject()->ActiveSelf()) << "hidden once lifted";
}

// The parameter is the number of lids on the first box.
class Unboxing : public HousePhase, public ::testing::WithParamInterface<int> {};

TEST_P(Unboxing, ReleasesAfterTheLidsInRealTimeEvenWhilePaused) {
    const int lids = GetParam();
    // The first cradle holds a common product for the kitchen, with the lid count under test; the
    // second keeps the defaults and is not touched.
    Enter({.cradles = {{{-3, 0, -10}, {Kitchen}, false, lids}, {{3, 0, -10}}}});
    Step();
    E().Time().timeScale = 0.0f;  // the game is paused: the release still comes on time
    // Held through Ref because the box is destroyed during the test. The Ref then reads as null,
    // where a raw pointer would dangle.
    engine::Ref<ProductBox> box = BoxAt(0);
    Input().InjectPress(1, ScreenOf(Placement(0) + glm::vec3(0, 0.5f, 0)));
    Step();  // the box opens at this frame's touch dispatch
    const double opened = E().Time().unscaledTime;
    // With no lids the box can be gone already in the frame that opened it, so a null Ref is
    // accepted as well as an opened box.
    ASSERT_TRUE(!box || box->IsBoxOpened());
    Input().InjectRelease(1);
    // With no lids there is nothing to wait for, and the checks below apply at once. Otherwise the
    // wait ends on the first frame that has the product, which keeps the measured time exact to
    // about a frame.
    ASSERT_TRUE(lids == 0 || StepUntil([&] { return ProductFrom(0) != nullptr; }, 400));
    EXPECT_FALSE(box) << "the box goes as the product comes";
    // Half a second per lid: 0 s, 0.5 s and 1.5 s for the three parameters, with one and a half
    // frames of slack. Unscaled time is used because scaled time stands still at a time scale of
    // 0.
    EXPECT_NEAR(E().Time().unscaledTime - opened, 0.5 * lids, 1.5 * DT) << lids << " lids";
    EXPECT_EQ(Haptics("Success"), 3) << "two collections and the opening";
}

INSTANTIATE_TEST_SUITE_P(Lids, Unboxing, ::testing::Values(0, 1, 3));

// The raw box pointer is read only right after the first tap. With three lids the release comes
// 1.5 s after the opening and takes the box with it.
TEST_F(HousePhase, LidsOpenOneAfterAnotherAndASecondTapDoesNothing) {
    Enter({.cradles = {{{-3, 0, -10}, {Kitchen}, false, 3}, {{3, 0, -10}}}});
    ProductBox* box = BoxAt(0);
    Tap(ScreenOf(Placement(0) + glm::vec3(0, 0.5f, 0)));
    for (int i = 0; i < 3; ++i) {
        const auto* lid = box->upperLidAnimations[i].Get();
        // The starts are spread over half a second: 0, 0.167 and 0.333 s. Each lid turns for 0.5
        // s, so they overlap and the last one ends at about 0.83 s, well before the release at 1.5
        // s.
        EXPECT_FLOAT_EQ(lid->delay, 0.5f / 3 * i);
        EXPECT_FLOAT_EQ(lid->duration, 0.5f);
    }
    EXPECT_FALSE(box->shakeAnimation->IsPlaying()) << "no more shaking";
    // Sent while the lids are still turning. If it restarted the opening, a second product would
    // appear, which the extra second after the first release leaves time for.
    Tap(ScreenOf(Placement(0) + glm::vec3(0, 0.5f, 0)));
    ASSERT_TRUE(StepUntil([&] { return ProductFrom(0) != nullptr; }, 200));
    StepSeconds(1);
    EXPECT_EQ(Products().size(), 1u);
}

// Unbox returns once the jump is over, so position, scale and grounding are checked without
// further steps. The spawn particles outlast the jump and must still be playing.
TEST_F(HousePhase, ProductJumpsOutGrowsAndLandsAtThePlacement) {
    Enter();
    Product* product = Unbox(0);
    ASSERT_NE(product, nullptr);
    EXPECT_NEAR(glm::distance(product->transform()->Position(), Placement(0)), 0.0f, 1e-3f);
    EXPECT_NEAR(product->transform()->LocalScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(product->IsGrounded());
    EXPECT_FALSE(product->IsInCorrectRoom()) << "the corridor is in no room";
    EXPECT_TRUE(product->commonSpawnParticles->IsPlaying());
    EXPECT_EQ(product->TargetRooms().size(), 1u);
    EXPECT_EQ(CompleteNodes(), 0);
}

// One put-down and its expected outcome. A case may fail to count without sliding back, as in a
// wrong room or the corridor, where the product simply stays.
struct VerdictCase {
    const char* name;
    std::vector<int> rooms;  // the product's target rooms
    glm::vec3 dropAt;
    // Decides three checks at once: the room verdict, the number of complete nodes and the outline
    // colour.
    bool counts;
    bool slidesBack;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VerdictCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.name;
}

class Verdicts : public HousePhase, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdicts, ProductIsJudgedWhereItIsPutDown) {
    const VerdictCase& c = GetParam();
    Enter({.cradles = {{{-3, 0, -10}, c.rooms}, {{3, 0, -10}}}});
    Product* product = Unbox(0);
    ASSERT_NE(product, nullptr);
    // Taken before the drag, because this is where a refused product has to return.
    const glm::vec3 pickedAt = product->transform()->Position();
    Drag(product, c.dropAt);
    // Read right after the release, while the slide is still running; half a second later it has
    // ended and the product is grounded again.
    EXPECT_EQ(product->IsSlidingBack(), c.slidesBack);
    StepSeconds(0.5f);
    EXPECT_TRUE(product->IsGrounded());
    EXPECT_EQ(product->IsInCorrectRoom(), c.counts);
    EXPECT_EQ(CompleteNodes(), c.counts ? 1 : 0);
    EXPECT_EQ(product->outline->OutlineColor(), c.counts ? product->correctColor : product->incorrectColor);
    if (c.slidesBack) {
        EXPECT_NEAR(glm::distance(product->transform()->Position(), pickedAt), 0.0f, 1e-3f)
            << "back where it was picked up";
        EXPECT_EQ(Haptics("Failure"), 1);
    } else {
        EXPECT_NEAR(product->transform()->Position().x, c.dropAt.x, 0.05f);
        const float z =
            product->transform()->Position().z;  // plus the part of dragOffset applied before the drop
        // The finger's target is not the exact resting place in z. The product may lie anywhere
        // from the drop point to a full dragOffset beyond it, with 0.05 of slack at both ends.
        EXPECT_TRUE(z > c.dropAt.z - 0.05f && z < c.dropAt.z + product->dragOffset.z + 0.05f) << z;
    }
}

// The two cases at (-5, 0, 5) share a point where Kitchen and Nook overlap. The Nook decides
// there, so a kitchen product is wrong and a nook product is right. At z 13.5 the room is the
// right one but an obstacle stands there, so the product goes back and does not count.
INSTANTIATE_TEST_SUITE_P(
    Rooms, Verdicts,
    ::testing::Values(VerdictCase{"InItsRoom", {Kitchen}, {-5, 0, 10}, true, false},
                      VerdictCase{"InAnotherRoom", {Kitchen}, {5, 0, 10}, false, false},
                      VerdictCase{"InOneOfItsRooms", {Kitchen, Bedroom}, {5, 0, 10}, true, false},
                      VerdictCase{"NewerOverlappingRoomDecides", {Kitchen}, {-5, 0, 5}, false, false},
                      VerdictCase{"InTheOverlappingRoomItBelongsIn", {Nook}, {-5, 0, 5}, true, false},
                      VerdictCase{"InTheCorridor", {Kitchen}, {0, 0, 14}, false, false},
                      VerdictCase{"OnAnObstacleInItsRoom", {Kitchen}, {-5, 0, 13.5f}, false, true}),
    [](const ::testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

// The corridor lies in no room, so no new room comes along to replace the kitchen's verdict.
// Leaving the last room must itself take the product out of the count.
TEST_F(HousePhase, LeavingEveryRoomForTheCorridorUncountsAProduct) {
    Enter();
    Product* product = Unbox(0);
    Drag(product, RoomCentre(Kitchen));
    ASSERT_EQ(CompleteNodes(), 1);
    Drag(product, {0, 0, 12});
    StepSeconds(0.2f);
    EXPECT_FALSE(product->IsInCorrectRoom());
    EXPECT_EQ(CompleteNodes(), 0);
}

// Once a carry has left the house, its put-down is refused even over the right room. The refusal
// belongs to that carry and must not leak into the next one.
TEST_F(HousePhase, LeavingTheHouseMakesTheNextPutDownSlideBack) {
    Enter();
    Product* product = Unbox(0);
    const glm::vec3 pickedAt = product->transform()->Position();
    // The walls end at z 18, so the first point at z 21 lies outside; the second is a spot that
    // would count on a direct drag.
    DragPath(product, {{0, 0, 21}, RoomCentre(Kitchen)});  // out of the house and back into its room
    EXPECT_TRUE(product->IsSlidingBack());
    EXPECT_EQ(product->outline->OutlineColor(), product->correctColor)
        << "judged at once where it was let go";
    StepSeconds(0.5f);
    EXPECT_NEAR(glm::distance(product->transform()->Position(), pickedAt), 0.0f, 1e-3f);
    EXPECT_TRUE(product->IsGrounded());
    // An obstacle left in this list after the slide would get the next carry refused as well.
    EXPECT_TRUE(product->collidingObstacles.empty());
    EXPECT_EQ(CompleteNodes(), 0);

    Drag(product, RoomCentre(Kitchen));  // the next carry is judged afresh
    EXPECT_FALSE(product->IsSlidingBack());
    EXPECT_EQ(CompleteNodes(), 1);
}

// A placed product is an obstacle to others but not to itself. The test goes through a drop onto a
// product, one onto a closed box, one beside a product, and a pick-up and put-down on the same
// spot.
TEST_F(HousePhase, AProductDroppedOnAnotherSlidesBackAndCountsOnce) {
    // All three belong in the kitchen, so a refusal below cannot come from a wrong room. The third
    // box is never opened and serves as an obstacle at its placement.
    Enter({.cradles = {{{-3, 0, -10}, {Kitchen}}, {{3, 0, -10}, {Kitchen}}, {{0, 0, -10}, {Kitchen}}}});
    Product* a = Unbox(0);
    Product* b = Unbox(1);
    Drag(a, RoomCentre(Kitchen));
    ASSERT_EQ(CompleteNodes(), 1);
    const glm::vec3 pickedAt = b->transform()->Position();
    Drag(b, RoomCentre(Kitchen) + glm::vec3(0.3f, 0, 0.2f));  // onto a
    EXPECT_TRUE(b->IsSlidingBack());
    StepSeconds(0.5f);
    EXPECT_NEAR(glm::distance(b->transform()->Position(), pickedAt), 0.0f, 1e-3f) << "back where it was";
    EXPECT_EQ(CompleteNodes(), 1) << "a drop onto a placed product does not count";
    EXPECT_EQ(Haptics("Failure"), 1);
    // Onto a box that is still closed: the same.
    Drag(b, Placement(2));
    EXPECT_TRUE(b->IsSlidingBack());
    // Lets the slide end, so that the next drag starts from a product at rest.
    StepSeconds(0.5f);
    // Beside a: both count.
    Drag(b, RoomCentre(Kitchen) + glm::vec3(2.2f, 0, 1.0f));
    EXPECT_FALSE(b->IsSlidingBack());
    EXPECT_EQ(CompleteNodes(), 2);
    // Picking a up and putting it down where it stands is no drop onto itself.
    Drag(a, a->transform()->Position());
    EXPECT_FALSE(a->IsSlidingBack());
    EXPECT_EQ(CompleteNodes(), 2);
}

// The floor as a player sees it: a "Floor" inside the walls (x -10 .. 10, z 2 .. 18) and a
// label across the kitchen. A put-down that would stand across the walls or on the
// label's letters slides back; one beside them stays.
struct FloorCase {
    // Free text with spaces and punctuation; the suite's name function turns it into a legal test
    // name.
    const char* name;
    glm::vec3 dropAt;
    bool slidesBack;
};

void PrintTo(const FloorCase& c, std::ostream* os) {
    *os << c.name;
}

class FloorPutDowns : public HousePhase, public ::testing::WithParamInterface<FloorCase> {
protected:
    // Call it after Enter, since it hangs both objects on the house, and before the drag that is
    // to be judged against them.
    void AddFloorAndLabel() {
        engine::GameObject* house = HouseOf()->gameObject();
        engine::GameObject* floor = E().ActiveScene().CreateObject("Floor", house);
        floor->transform()->SetLocalPosition({0, -0.05f, 0});
        // A unit cube scaled to 20 by 16 reaches 10 to either side in x and 8 in z. Being 0.1
        // thick and centred at -0.05, its top lies level with the house's origin.
        floor->transform()->SetLocalScale({20, 0.1f, 16});
        floor->AddComponent<engine::MeshFilter>()->primitive = engine::PrimitiveType::Cube;
        floor->AddComponent<engine::MeshRenderer>();
        engine::GameObject* label = E().ActiveScene().CreateObject("KitchenLabel", house);
        label->transform()->SetPosition({-5, 0.03f, 9});
        label->transform()->SetEulerAngles({90, 90, 0});  // reads across the room, along z
        auto* text = label->AddComponent<engine::ui::WorldText>();
        text->text = "Kitchen";
        text->fontSize = 8;
        text->size = {8, 1};  // z 5 .. 13; its letters z 7.3 .. 10.7, x -5.3 .. -4.7
    }
};

// Every drop lies in the kitchen and the product belongs there, so the wall and the label are the
// only grounds for a refusal.
TEST_P(FloorPutDowns, NothingIsPutDownAcrossAWallOrOnALabel) {
    const FloorCase& c = GetParam();
    Enter();
    AddFloorAndLabel();
    Product* product = Unbox(0);
    const glm::vec3 pickedAt = product->transform()->Position();
    Drag(product, c.dropAt);
    EXPECT_EQ(product->IsSlidingBack(), c.slidesBack);
    StepSeconds(0.5f);
    if (c.slidesBack)
        EXPECT_NEAR(glm::distance(product->transform()->Position(), pickedAt), 0.0f, 1e-3f) << "back where it was";
    else
        EXPECT_TRUE(product->IsGrounded() && product->IsInCorrectRoom());
}

// The wall is at x -10: a drop at -9.8 leaves 0.2 to it and is refused, one at -9.2 leaves 0.8 and
// stays. On the label, z 11.6 is inside the text box, which ends at 13, but past the last letter
// at 10.7, so the drawn letters decide and not the box.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloorPutDowns,
    ::testing::Values(FloorCase{"on the label's letters", {-5, 0, 9}, true},
                      FloorCase{"on the end of the label's box, past its letters", {-5, 0, 11.6f}, false},
                      FloorCase{"beside the label", {-3, 0, 9}, false},
                      FloorCase{"across the wall", {-9.8f, 0, 6}, true},
                      FloorCase{"just inside the wall", {-9.2f, 0, 6}, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        // googletest takes only letters, digits and underscores in these names, so "across the
        // wall" becomes "across_the_wall". The cast matters because isalnum is undefined for
        // negative char values.
        for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// The landing place may move away from the placement when something stands there, but must stay
// close to it. The first product is put 0.85 beside the second placement straight through its
// transform, with no carry or verdict involved.
TEST_F(HousePhase, AProductOutOfItsBoxLandsClearOfWhatStandsAtItsPlacement) {
    Enter({.cradles = {{{-3, 0, -10}, {Kitchen}}, {{3, 0, -10}, {Kitchen}}}});
    Product* a = Unbox(0);
    // Something already stands half over the second placement.
    a->transform()->SetPosition(Placement(1) + glm::vec3(0.85f, 0, 0));
    Step();
    Product* b = Unbox(1);
    ASSERT_NE(b, nullptr);
    // Compares the floor areas of the drawn models, since the distance between two origins would
    // not show whether the products overlap.
    const FloorRect fa = HouseFloor::Drawn(*a->gameObject()), fb = HouseFloor::Drawn(*b->gameObject());
    EXPECT_FALSE(fa.Overlaps(fb)) << "landed at (" << b->transform()->Position().x << ", "
                                  << b->transform()->Position().z << ")";
    EXPECT_LT(glm::distance(b->transform()->Position(), Placement(1)), 2.0f) << "near its box's place";
}

// MarkOf gives 1 for a tick, -1 for a cross and 0 for no mark. The test checks it together with
// the image that is really active, so state and display cannot drift apart unnoticed.
TEST_F(HousePhase, EveryProductAtRestShowsItsVerdictByShapeATickOrACross) {
    auto* marks = E().ActiveScene().CreateObject("VerdictMarks")->AddComponent<VerdictMarks>();
    Enter();
    Product* product = Unbox(0);
    Step(2);
    // Returns the first active image's sprite. One product is unboxed in this test, so at most one
    // mark is expected and the first is enough.
    auto sprite = [&] {
        for (auto* image : marks->GetComponentsInChildren<engine::ui::Image>())
            if (image->gameObject()->ActiveInHierarchy()) return image->spriteName;
        return std::string("none");
    };
    // Where the shown mark stands on the canvas: it follows its product from drop to drop.
    auto markAt = [&] {
        for (auto* image : marks->GetComponentsInChildren<engine::ui::Image>())
            if (image->gameObject()->ActiveInHierarchy())
                return engine::ui::RectTransform::Of(*image->gameObject())->AnchoredPosition();
        // A far-off point for when no mark is active. It would pass the distance checks below,
        // which is why the sprite is checked before each reading.
        return glm::vec2(-1e9f);
    };
    EXPECT_EQ(marks->MarkOf(product), -1) << "in the hall, in no room";
    EXPECT_EQ(sprite(), "ui/cross");
    const glm::vec2 inHall = markAt();
    Drag(product, RoomCentre(Kitchen));
    Step(2);
    EXPECT_EQ(marks->MarkOf(product), 1);
    EXPECT_EQ(sprite(), "ui/tick");
    const glm::vec2 inKitchen = markAt();
    EXPECT_GT(glm::distance(inHall, inKitchen), 1.0f) << "the mark stayed where the product was";
    Drag(product, RoomCentre(Bedroom));
    Step(2);
    EXPECT_EQ(marks->MarkOf(product), -1) << "a room it does not belong in";
    EXPECT_EQ(sprite(), "ui/cross");
    EXPECT_GT(glm::distance(inKitchen, markAt()), 1.0f) << "the mark stayed where the product was";
    // Held: no mark over the product in the hand.
    const glm::vec2 at = ScreenOf(product->transform()->Position() + glm::vec3(0, 0.5f, 0));
    Input().InjectPress(1, at);
    Step(3);
    EXPECT_EQ(marks->MarkOf(product), 0);
    EXPECT_EQ(sprite(), "none");
    Input().InjectRelease(1);
    Step(2);
    // Back in the vehicle phase of the next run: no marks at all.
    manager->SetState(GameState::Vehicle);
    // The product was released beforehand, so it is the change of phase and not the hand that
    // hides the mark here.
    Step(2);
    EXPECT_EQ(sprite(), "none");
}

// A catch in the air must finish the jump's bookkeeping at once: full scale, and the landing place
// as the spot to return to. Otherwise a refused put-down would slide back to a point in mid-air.
TEST_F(HousePhase, ProductCaughtInMidJumpLandsFirst) {
    Enter();
    Tap(ScreenOf(Placement(0) + glm::vec3(0, 0.5f, 0)));
    ASSERT_TRUE(StepUntil([&] { return ProductFrom(0) != nullptr; }, 200));
    Product* product = ProductFrom(0);
    Step(3);  // in the air, still growing
    ASSERT_GT(product->transform()->Position().y, 0.05f);
    // Aimed at the outline's object rather than at the floor, because the product is still above
    // its placement.
    Input().InjectPress(1, ScreenOf(product->outline->transform()->Position()));
    Step();
    EXPECT_FALSE(product->IsGrounded());
    EXPECT_NEAR(glm::distance(product->LastPosition(), Placement(0)), 0.0f, 1e-4f)
        << "its place is on the floor";
    EXPECT_NEAR(product->transform()->LocalScale().x, 1.0f, 1e-5f) << "full size";
    Input().InjectMove(1, ScreenOf({-5, 0, 13.5f}));  // onto the table: it will slide back
    Step(6);
    Input().InjectRelease(1);
    StepSeconds(0.5f);
    EXPECT_NEAR(glm::distance(product->transform()->Position(), Placement(0)), 0.0f, 1e-3f);
}

// The lift starts some time after the press. A release before that has to cancel it, or the
// product would still move once the finger is gone.
TEST_F(HousePhase, QuickTapGroundsTheProductWhereItIs) {
    Enter();
    Product* product = Unbox(0);
    const glm::vec3 before = product->transform()->Position();
    Tap(ScreenOf(before));
    StepSeconds(0.5f);
    EXPECT_TRUE(product->IsGrounded());
    EXPECT_NEAR(glm::distance(product->transform()->Position(), before), 0.0f, 1e-4f)
        << "the delayed lift never ran";
    EXPECT_EQ(Haptics("Selection"), 1);

    Input().InjectPress(1, ScreenOf(before));  // held: the lift adds dragOffset after its delay
    // Long enough for the delayed lift to run. The finger does not move, so the whole displacement
    // after the release is dragOffset.
    Step(30);
    Input().InjectRelease(1);
    Step();
    EXPECT_NEAR(glm::distance(product->transform()->Position(), before + product->dragOffset), 0.0f, 1e-3f);
}

// Two displays follow a carry: the product's rooms are lit for as long as it is held, while the
// projection changes with what lies below it. The release must undo both.
TEST_F(HousePhase, LiftedProductLightsItsRoomsAndProjectsItsVerdict) {
    Enter({.cradles = {{{-3, 0, -10}, {Bedroom}}, {{3, 0, -10}}}});
    Product* product = Unbox(0);
    Room* bedroom = RoomAt(Bedroom);
    Room* kitchen = RoomAt(Kitchen);
    auto plinth = [](Room* r) { return r->plinthMeshRenderers[0].Get(); };
    auto* activeMaterial = HouseOf()->activePlinthMaterial.Get();
    // At rest, a room with a floor material of its own shows that one, and the kitchen falls back
    // on the house's default. The release has to restore each room's own material, not the default
    // everywhere.
    EXPECT_EQ(plinth(bedroom)->SharedMaterial(), bedroom->floorMaterial.Get()) << "its own floor";
    EXPECT_EQ(plinth(kitchen)->SharedMaterial(), HouseOf()->defaultPlinthMaterial.Get())
        << "the house's floor";

    auto projected = [&] { return product->projectionPlane->SharedMaterial(); };
    Input().InjectPress(1, ScreenOf(product->transform()->Position()));
    Step(3);
    EXPECT_FALSE(product->IsGrounded());
    EXPECT_TRUE(product->projectionPlane->IsEnabled());
    EXPECT_EQ(plinth(bedroom)->SharedMaterial(), activeMaterial);
    EXPECT_TRUE(Find("Bedroom")->transform()->Find("FadeWalls")->gameObject()->ActiveSelf());
    EXPECT_NE(plinth(kitchen)->SharedMaterial(), activeMaterial) << "not one of its rooms";
    EXPECT_EQ(projected(), product->defaultProjectionMaterial.Get()) << "over the corridor";
    Input().InjectMove(1, ScreenOf(RoomCentre(Bedroom)));
    Step(4);
    EXPECT_EQ(projected(), product->correctProjectionMaterial.Get());
    Input().InjectMove(1, ScreenOf({-5, 0, 13.5f}));
    Step(4);
    EXPECT_EQ(projected(), product->incorrectProjectionMaterial.Get()) << "over the table";
    // The verdict must recover when the obstacle is left behind, within the same carry and without
    // a put-down.
    Input().InjectMove(1, ScreenOf(RoomCentre(Bedroom)));
    Step(4);
    EXPECT_EQ(projected(), product->correctProjectionMaterial.Get()) << "off the table again";
    Input().InjectRelease(1);
    Step();
    EXPECT_FALSE(product->projectionPlane->IsEnabled());
    EXPECT_EQ(plinth(bedroom)->SharedMaterial(), bedroom->floorMaterial.Get()) << "back to its own floor";
    EXPECT_FALSE(Find("Bedroom")->transform()->Find("FadeWalls")->gameObject()->ActiveSelf());
}

// The layout lists just the bedroom, yet all three rooms are targets, and a later SetTargetRooms
// does not narrow them either. The drop in the kitchen then shows that the verdict really uses the
// full list.
TEST_F(HousePhase, LegendaryProductBelongsInEveryRoom) {
    Enter({.cradles = {{{-3, 0, -10}, {Bedroom}, /*legendary*/ true}, {{3, 0, -10}}}});
    Product* product = Unbox(0);
    EXPECT_TRUE(product->IsLegendary());
    EXPECT_EQ(product->TargetRooms().size(), 3u) << "the box's own list does not narrow it";
    EXPECT_TRUE(product->legendarySpawnParticles->gameObject()->ActiveSelf());
    EXPECT_FALSE(product->commonSpawnParticles->gameObject()->ActiveSelf());
    EXPECT_TRUE(product->legendarySpawnParticles->IsPlaying());
    product->SetTargetRooms({RoomAt(Bedroom)});
    EXPECT_EQ(product->TargetRooms().size(), 3u);
    Drag(product, RoomCentre(Kitchen));
    EXPECT_EQ(CompleteNodes(), 1);
}

// Completion can be lost and regained: moving one product to a wrong room hides the button again,
// and putting it back shows it. The completion report is sent the first time and not repeated.
TEST_F(HousePhase, ProgressBarFillsAndItsContinueButtonPassesTheLevel) {
    Enter({.cradles = {{{-3, 0, -10}, {Kitchen}}, {{3, 0, -10}, {Bedroom}}}});
    Product* a = Unbox(0);
    Product* b = Unbox(1);
    Drag(a, RoomCentre(Kitchen));
    EXPECT_EQ(CompleteNodes(), 1);
    EXPECT_FALSE(ButtonShown());
    Drag(b, RoomCentre(Bedroom));
    EXPECT_EQ(CompleteNodes(), 2);
    EXPECT_TRUE(ButtonShown());
    EXPECT_TRUE(manager->IsHouseComplete());
    EXPECT_EQ(CountReports("custom HOUSE_COMPLETED_ONCE 1"), 1);

    // The 2.5 offset keeps b clear of a. On top of it b would slide back to the bedroom, and the
    // wrong room would not be what is tested.
    Drag(b, RoomCentre(Kitchen) + glm::vec3(0, 0, -2.5f));  // a wrong room, beside a: incomplete again
    EXPECT_FALSE(manager->IsHouseComplete());
    EXPECT_FALSE(ButtonShown());
    Drag(b, RoomCentre(Bedroom) + glm::vec3(0, 0, 2));
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(CountReports("custom HOUSE_COMPLETED_ONCE 1"), 1) << "once per run";
    EXPECT_EQ(CountReports("custom VEHICLE_TO_HOUSE 1"), 1);

    // The button's centre is 600 below the middle of the screen at y 960, which gives 960 - 600 =
    // 360.
    Tap({540, 360});  // on the continue button (anchored 600 px below the centre)
    EXPECT_EQ(continueClicks, 1);
    EXPECT_FALSE(game->IsGameStarted()) << "won";
    EXPECT_EQ(CountReports("level_completed 1"), 1);
    Step();
    // One frame after the win the bar has dropped its nodes and the button is hidden, so nothing
    // of the finished house is left on display.
    EXPECT_EQ(bar->NodeCount(), 0);
    EXPECT_FALSE(ButtonShown());
}
}  // namespace
}  // namespace gameplay_test
