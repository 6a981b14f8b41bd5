// The UI draw list: canvas order, parents before children, colours with tints and canvas groups,
// text items, mask scissors, and what is left out.
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace engine;
using namespace engine::ui;
using ui_test::ExpectRectNear;
using ui_test::ExpectVecNear;
using ui_test::UITestScene;

namespace {

// Turns the list into object names in drawing order, back to front. A graphic that puts several
// items in the list shows up once for each of them.
std::vector<std::string> Names(const UIDrawList& list) {
    std::vector<std::string> out;
    for (const UIDrawItem& item : list.items) out.push_back(item.graphic->gameObject()->Name());
    return out;
}

TEST(DrawListTest, CanvasOrderThenHierarchyOrder) {
    UITestScene s;
    // A second canvas sorted above the first, made first.
    GameObject* topGo = s.e.ActiveScene().CreateObject("Top");
    auto* top = topGo->AddComponent<engine::ui::Canvas>();
    // The sorting order has to win over creation order: Popup is made before Panel and still has
    // to come last.
    top->sortingOrder = 1;
    s.Make<Image>("Popup", top->RectTransform(), {0, 0}, {10, 10});

    Image* panel = s.Make<Image>("Panel", nullptr, {0, 0}, {400, 400});
    s.Make<Image>("Icon", panel->RectTransform(), {0, 0}, {10, 10});
    s.Make<Image>("Footer", nullptr, {0, -300}, {10, 10});
    s.Step();
    const UIDrawList& list = s.e.GetSystem<UISystem>().DrawList();
    // Icon precedes Footer because a parent's whole subtree is listed before the next sibling;
    // going level by level would put Footer second.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Panel", "Icon", "Footer", "Popup"}));
    EXPECT_EQ(list.items.back().sortingOrder, 1);
    EXPECT_EQ(list.screenSize, glm::ivec2(1080, 1920));
}

TEST(DrawListTest, ItemsCarryGeometryColourSpriteAndText) {
    UITestScene s;
    // Half of 1080 x 1920 each way. The corners stay in canvas units, and the scale factor of 0.5
    // takes them to pixels: (640, 1010) becomes (320, 505).
    s.e.Screen().width = 540;
    s.e.Screen().height = 960;
    Image* image = s.Make<Image>("Image", nullptr, {0, 0}, {200, 100});
    image->spriteName = "ui/button";
    image->color = Color(1.0f, 0.5f, 0.0f, 1.0f);
    image->SetTint(Color(0.5f, 0.5f, 0.5f, 1.0f));
    image->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* text = s.Make<CanvasText>("Text", image->RectTransform(), {0, 0}, {100, 50});
    text->text = "Level 3";
    text->fontSize = 48;
    text->alignment = TextAnchor::MiddleCenter;
    s.Step();

    const UIDrawList& list = s.e.GetSystem<UISystem>().DrawList();
    ASSERT_EQ(list.items.size(), 2u);
    const UIDrawItem& quad = list.items[0];
    EXPECT_EQ(quad.kind, UIDrawKind::Quad);
    EXPECT_EQ(quad.spriteName, "ui/button");
    // Colour times tint gives (0.5, 0.25, 0, 1), and the group's alpha then halves only the last
    // value.
    EXPECT_EQ(quad.color, Color(0.5f, 0.25f, 0.0f, 0.5f));
    ExpectVecNear(quad.corners[0], {440, 910});
    ExpectVecNear(quad.corners[2], {640, 1010});
    EXPECT_FLOAT_EQ(quad.scaleFactor, 0.5f);
    ExpectVecNear(quad.ScreenCorner(2), {320, 505});
    EXPECT_FALSE(quad.clipped);

    const UIDrawItem& label = list.items[1];
    EXPECT_EQ(label.kind, UIDrawKind::Text);
    EXPECT_EQ(label.text, "Level 3");
    EXPECT_FLOAT_EQ(label.fontSize, 48);
    EXPECT_EQ(label.alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label.fontName, "DejaVuSans");
    EXPECT_FLOAT_EQ(label.color.a, 0.5f);  // the group above
}

TEST(DrawListTest, MasksClipMaskableGraphicsAndCanHideTheirOwn) {
    UITestScene s;
    Image* viewport = s.Make<Image>("Viewport", nullptr, {0, 0}, {200, 200});
    auto* mask = viewport->gameObject()->AddComponent<Mask>();
    Image* inner = s.Make<Image>("Inner", viewport->RectTransform(), {0, 0}, {100, 100});
    Image* wide = s.Make<Image>("Wide", inner->RectTransform(), {0, 0}, {1000, 50});
    auto* unmasked = s.Make<Text>("Unmasked", viewport->RectTransform(), {0, 0}, {50, 50});
    unmasked->text = "x";
    unmasked->maskable = false;
    // A fully transparent graphic gets no item, so "Clear" is missing from the names below.
    s.Make<Image>("Clear", nullptr, {0, 0}, {10, 10})->color = Color::Clear();
    s.Step();
    UISystem& ui = s.e.GetSystem<UISystem>();
    ASSERT_EQ(Names(ui.DrawList()), (std::vector<std::string>{"Viewport", "Inner", "Wide", "Unmasked"}));
    EXPECT_FALSE(ui.DrawList().items[0].clipped);
    EXPECT_TRUE(ui.DrawList().items[2].clipped);
    // The scissor is x, y, width, height of the viewport: 200 x 200 around (540, 960) starts at
    // (440, 860). Wide hangs under Inner, so a mask reaches deeper than its direct children.
    ExpectRectNear(ui.DrawList().items[2].scissor, {440, 860, 200, 200});
    EXPECT_FALSE(ui.DrawList().items[3].clipped);

    // A finger outside the mask misses what it clips.
    EXPECT_EQ(ui.RaycastTop({900, 960}), nullptr);
    // Wide spans x from 40 to 1040, so both points lie in its rect, but only 600 is inside the
    // mask's 440 to 640. Inner ends at 590 and does not compete for this hit.
    EXPECT_EQ(ui.RaycastTop({600, 960}), wide);

    mask->showMaskGraphic = false;
    s.Step();
    EXPECT_EQ(Names(ui.DrawList()), (std::vector<std::string>{"Inner", "Wide", "Unmasked"}));
    // Hiding the mask's graphic takes it out of the drawing only. This point is in the viewport's
    // corner, outside Inner and Wide, and still finds it.
    EXPECT_EQ(ui.RaycastTop({450, 1050}), viewport);  // still hit
    mask->SetEnabled(false);
    s.Step();
    EXPECT_FALSE(ui.DrawList().items[2].clipped);
}

TEST(DrawListTest, AnOutlinedTextIsDrawnInItsOutlineColourAllRoundFirstAndFadesWithTheText) {
    UITestScene s;
    auto* text = s.Make<CanvasText>("Title", nullptr, {0, 0}, {400, 100});
    text->text = "Level 1";
    text->fontSize = 72;
    text->outlineColor = Color(0.0f, 0.0f, 0.0f, 0.6f);
    text->outlineWidth = 4.0f;
    text->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    s.Step();

    const UIDrawList& list = s.e.GetSystem<UISystem>().DrawList();
    // Eight shifted copies and the text itself. Stopping here on another count keeps the indexing
    // below within a list of known size.
    ASSERT_EQ(list.items.size(), 9u);
    const UIDrawItem& own = list.items.back();
    EXPECT_EQ(own.color, Color(1.0f, 1.0f, 1.0f, 0.5f)) << "the text itself comes last, on top";
    // Start values beyond any real shift, so the first copy replaces both and the loop ends with
    // the true extremes.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (size_t i = 0; i + 1 < list.items.size(); ++i) {
        const UIDrawItem& copy = list.items[i];
        EXPECT_EQ(copy.kind, UIDrawKind::Text);
        EXPECT_EQ(copy.text, "Level 1");
        EXPECT_EQ(copy.color, Color(0.0f, 0.0f, 0.0f, 0.3f)) << "the outline's alpha times the text's";
        const glm::vec2 shift = copy.corners[0] - own.corners[0];
        EXPECT_NEAR(glm::length(shift), 4.0f, 1e-3f) << i;
        // An equal diagonal means the copy is moved and not resized.
        EXPECT_NEAR(glm::length(copy.corners[2] - copy.corners[0]), glm::length(own.corners[2] - own.corners[0]), 1e-3f);
        lo = glm::min(lo, shift);
        hi = glm::max(hi, shift);
    }
    // All round: as far left, right, up and down.
    ExpectVecNear(lo, {-4, -4});
    // Every shift is 4 long, so reaching 4 along an axis means lying exactly on it. The copies
    // therefore include (4, 0), (-4, 0), (0, 4) and (0, -4).
    ExpectVecNear(hi, {4, 4});

    // No outline colour, no copies.
    text->outlineColor.a = 0.0f;
    // The width is still 4, so a transparent outline colour alone must be enough to drop the
    // copies. The list is checked after a frame has rebuilt it.
    s.Step();
    EXPECT_EQ(s.e.GetSystem<UISystem>().DrawList().items.size(), 1u);
}

}  // namespace
