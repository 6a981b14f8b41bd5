// The UI draw pass without GL: what it puts in a DrawList2D for images (screen pixels, colour,
// sprites by name), masks, texts (alignment, size, line breaks) and world-space texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MemoryTally.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/UIDrawPass.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/WorldText.h"

using namespace engine;

namespace {

// Hands UI items and scene texts to UIDrawPass and checks the vertices, commands and log records
// that come out. Item and TextItem build input in canvas units, the fixture's Draw turns it into a
// fresh DrawList2D, and BoundsOf shrinks that list to a Box where glyph shapes rule out exact
// positions. World texts bypass Draw: they are components in the fixture's scene, and
// AppendWorldTexts reaches them through the engine. The draws of one test share one engine, so
// sprite look-ups and log records carry over between them. The Prepare test builds engines of its
// own, because it measures font memory from a clean start.
struct Box {
    // Starts inside out so that the first vertex sets both corners. An empty list keeps these
    // values, and its Center() is then 0, so check the quad count before trusting a centre.
    glm::vec2 min{1e9f}, max{-1e9f};
    glm::vec2 Center() const { return (min + max) * 0.5f; }
};

// Bounds of every vertex of the list (list units, before the command matrices).
Box BoundsOf(const DrawList2D& list) {
    Box b;
    for (const Vertex2D& v : list.Vertices()) {
        b.min = glm::min(b.min, glm::vec2(v.position));
        b.max = glm::max(b.max, glm::vec2(v.position));
    }
    return b;
}

// An axis-aligned item from min to max in canvas units.
ui::UIDrawItem Item(ui::UIDrawKind kind, glm::vec2 min, glm::vec2 max, float scale = 1.0f) {
    ui::UIDrawItem item;
    item.kind = kind;
    // The order is lower-left, upper-left, upper-right, lower-right, with y growing upwards. The
    // quads that come out run the other way round, with the lower-right corner second.
    item.corners = {glm::vec2(min.x, min.y), glm::vec2(min.x, max.y), glm::vec2(max.x, max.y),
                    glm::vec2(max.x, min.y)};
    // Pixels per canvas unit: at 0.5 a corner at x = 110 lands on pixel 55.
    item.scaleFactor = scale;
    return item;
}

// Font size, like the rectangle, is in canvas units, so the scale applies to both.
ui::UIDrawItem TextItem(std::string text, glm::vec2 min, glm::vec2 max, float fontSize, TextAnchor anchor,
                        float scale = 1.0f) {
    ui::UIDrawItem item = Item(ui::UIDrawKind::Text, min, max, scale);
    item.text = std::move(text);
    item.fontSize = fontSize;
    item.alignment = anchor;
    return item;
}

class UIDrawPassTest : public ::testing::Test {
protected:
    // Some tests provoke warnings on purpose. This silences only the console; the engine still
    // keeps the records that the tests count.
    void SetUp() override { Log::SetConsoleEnabled(false); }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    // Each call fills a new list, so counts never add up across calls, while the engine behind
    // them stays the same.
    DrawList2D Draw(std::vector<ui::UIDrawItem> items) {
        ui::UIDrawList ui;
        ui.items = std::move(items);
        DrawList2D list;
        UIDrawPass::AppendCanvasItems(e, ui, list);
        return list;
    }
    // The atlas that text items are drawn with here. The alignment test compares its texture by
    // pointer, and the line-break test measures with it.
    const FontAtlas& Atlas() {
        const FontAtlas* atlas = FontAtlas::Default(e);
        EXPECT_NE(atlas, nullptr) << "DejaVu Sans is missing (fonts-dejavu-core)";
        return *atlas;
    }

    Engine e;
};

TEST_F(UIDrawPassTest, ImagesBecomeQuadsInScreenPixelsWithTheirDrawColour) {
    // At scale 0.5 the rectangle (10, 20) to (110, 70) becomes (5, 10) to (55, 35) in pixels.
    ui::UIDrawItem image = Item(ui::UIDrawKind::Quad, {10, 20}, {110, 70}, 0.5f);
    image.color = Color(0.3f, 0.9f, 0.4f, 0.5f);  // colour x tint x group alpha, as the UI made it
    ui::UIDrawItem hidden = Item(ui::UIDrawKind::Quad, {0, 0}, {5, 5});
    // A fully transparent item must leave no quad at all, hence a count of 1 for two items.
    hidden.color = Color::Clear();
    const DrawList2D list = Draw({image, hidden});

    ASSERT_EQ(list.QuadCount(), 1);
    const auto& v = list.Vertices();
    EXPECT_EQ(glm::vec2(v[0].position), glm::vec2(5, 10));   // lower-left
    EXPECT_EQ(glm::vec2(v[1].position), glm::vec2(55, 10));  // lower-right
    EXPECT_EQ(glm::vec2(v[2].position), glm::vec2(55, 35));  // upper-right
    EXPECT_EQ(glm::vec2(v[3].position), glm::vec2(5, 35));
    // Texture coordinates follow the corners, so the upper-right vertex gets (1, 1).
    EXPECT_EQ(v[2].uv, glm::vec2(1, 1));
    EXPECT_EQ(v[0].color, image.color);
    // A null texture stands for a plain coloured rectangle.
    EXPECT_EQ(list.Commands()[0].texture, nullptr);
    EXPECT_FALSE(list.Commands()[0].scissor);
}

TEST_F(UIDrawPassTest, SpritesByNameAreLookedUpOnceAndUnknownNamesDrawPlainRectangles) {
    ui::UIDrawItem tick = Item(ui::UIDrawKind::Quad, {0, 0}, {10, 10});
    tick.spriteName = "ui/tick";  // assets/ui/tick.png
    ui::UIDrawItem missing = tick;
    missing.spriteName = "ui/no_such_sprite";
    const DrawList2D first = Draw({tick, missing});
    // The same names again on the same engine, to show that both the found and the failed look-up
    // are remembered.
    const DrawList2D second = Draw({tick, missing});

    // The two quads differ in texture, so they cannot share a command.
    ASSERT_EQ(first.Commands().size(), 2u);
    const Texture* texture = first.Commands()[0].texture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Path(), "ui/tick.png");
    EXPECT_EQ(first.Commands()[1].texture, nullptr);
    EXPECT_EQ(second.Commands()[0].texture, texture);
    // The missing name was asked for twice but is reported once; otherwise it would fill the log
    // on every frame.
    EXPECT_EQ(e.LogRecords().Count(LogLevel::Warning, "sprite 'ui/no_such_sprite' not found"), 1);
}

TEST_F(UIDrawPassTest, MaskedItemsGetTheirScissorInPixelsAndFullyMaskedOnesAreSkipped) {
    ui::UIDrawItem inside = Item(ui::UIDrawKind::Quad, {0, 0}, {100, 100}, 2.0f);
    inside.clipped = true;
    // The mask is in canvas units too: at scale 2 it becomes (20, 40, 60, 80) in pixels.
    inside.scissor = Rect(10, 20, 30, 40);
    ui::UIDrawItem maskedAway = inside;
    // A mask of zero width lets nothing through, so the item is dropped and not drawn with an
    // empty scissor.
    maskedAway.scissor = Rect(10, 20, 0, 40);
    ui::UIDrawItem free = Item(ui::UIDrawKind::Quad, {0, 0}, {1, 1}, 2.0f);
    const DrawList2D list = Draw({inside, maskedAway, free});

    ASSERT_EQ(list.QuadCount(), 2);
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_TRUE(list.Commands()[0].scissor);
    EXPECT_EQ(list.Commands()[0].scissorRect, glm::vec4(20, 40, 60, 80));
    // The unmasked item comes after a masked one and must not inherit its scissor.
    EXPECT_FALSE(list.Commands()[1].scissor);
}

TEST_F(UIDrawPassTest, TextSitsInItsRectangleByEachOfTheNineAlignments) {
    // A box of 600 x 300 around (400, 350), far larger than the text, so text put in the wrong
    // column or row misses the tolerances below.
    const glm::vec2 lo(100, 200), hi(700, 500);
    const float size = 40.0f;
    struct Case {
        TextAnchor anchor;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 upper, 1 middle, 2 lower
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},  {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},  {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(TextAnchorName(c.anchor));
        // The string has a capital and two descenders, so it reaches both up and down from the
        // baseline; three glyphs give three quads.
        const DrawList2D list = Draw({TextItem("Hgj", lo, hi, size, c.anchor)});
        ASSERT_EQ(list.QuadCount(), 3);
        EXPECT_EQ(list.Commands()[0].texture, Atlas().AtlasTexture());
        const Box b = BoundsOf(list);
        // Glyph quads may stick out a little at the sides, so 4 pixels of overhang are allowed.
        EXPECT_GE(b.min.x, lo.x - 4);
        EXPECT_LE(b.max.x, hi.x + 4);
        if (c.column == 0) {
            EXPECT_LT(b.min.x - lo.x, 8);
        }
        if (c.column == 1) {
            EXPECT_NEAR(b.Center().x, (lo.x + hi.x) / 2, 3);
        }
        if (c.column == 2) {
            EXPECT_LT(hi.x - b.max.x, 8);
        }
        // Glyphs stay inside the line's ascent and descent.
        EXPECT_GE(b.min.y, lo.y - 1);
        EXPECT_LE(b.max.y, hi.y + 1);
        // Upper means near hi.y because y grows upwards. The gap allowed is 0.3 x 40 = 12 pixels,
        // since glyphs need not fill the line height.
        if (c.row == 0) {
            EXPECT_LT(hi.y - b.max.y, size * 0.3f);
        }
        if (c.row == 1) {
            // Looser than the horizontal check: the line is what gets centred, and the ink of
            // these glyphs need not be centred within it.
            EXPECT_NEAR(b.Center().y, (lo.y + hi.y) / 2, size * 0.2f);
        }
        if (c.row == 2) {
            EXPECT_LT(b.min.y - lo.y, size * 0.3f);
        }
    }
}

TEST_F(UIDrawPassTest, FontSizeIsInCanvasUnitsScaledToPixels) {
    const DrawList2D full = Draw({TextItem("H", {0, 0}, {400, 200}, 80, TextAnchor::LowerLeft, 1.0f)});
    const DrawList2D half = Draw({TextItem("H", {0, 0}, {400, 200}, 80, TextAnchor::LowerLeft, 0.5f)});
    const float fullHeight = BoundsOf(full).max.y - BoundsOf(full).min.y;
    const float halfHeight = BoundsOf(half).max.y - BoundsOf(half).min.y;
    EXPECT_GT(fullHeight, 80 * 0.5f);  // a capital is most of the line height
    // Half the scale gives half the height, within 1 percent.
    EXPECT_NEAR(halfHeight, fullHeight / 2, 0.01f * fullHeight);
}

TEST_F(UIDrawPassTest, LinesBreakAtNewlinesAndBetweenWordsThatPassTheWidth) {
    const FontAtlas& atlas = Atlas();
    const float size = 30.0f;
    // Widths are measured from the font and not written as numbers, so the breaks do not depend on
    // its exact metrics.
    const float twoWords = atlas.MeasureWidth("one two", size);
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // With room for "one two" plus one unit, "three" no longer fits and starts a new line. Two
    // newlines in a row keep an empty line between them, and spaces at a break belong to neither
    // line.
    const Case cases[] = {
        {"one two three", 0.0f, {"one two three"}},  // no width: no wrapping
        {"one two three", twoWords + 1, {"one two", "three"}},
        {"one two three  ", twoWords + 1, {"one two", "three"}},  // trailing spaces dropped
        {"one\ntwo three", 1000.0f, {"one", "two three"}},
        {"a\n\nb", 0.0f, {"a", "", "b"}},
        {"unbreakable", 5.0f, {"unbreakable"}},  // a long word overflows whole
        {"one  two three", atlas.MeasureWidth("one", size) + 1, {"one", "two", "three"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> lines;
        for (const TextLayout::Line& l : TextLayout::BreakLines(atlas, c.text, size, c.width)) {
            lines.emplace_back(l.text);
            // The stored width must match the trimmed text; counting dropped spaces would shift
            // centred and right-aligned lines.
            EXPECT_FLOAT_EQ(l.width, atlas.MeasureWidth(l.text, size));
        }
        EXPECT_EQ(lines, c.lines);
    }
    // Wrapped lines stack downwards from the top of the box.
    const DrawList2D list =
        Draw({TextItem("one two three", {0, 0}, {twoWords + 1, 300}, size, TextAnchor::UpperLeft)});
    const Box b = BoundsOf(list);
    // Taller than one line height, so the text really took two lines.
    EXPECT_GT(b.max.y - b.min.y, atlas.LineHeight(size));
    EXPECT_LE(b.max.x, twoWords + 2);
}

TEST_F(UIDrawPassTest, WorldTextsDrawInTheirObjectsPlaneAndOnlyWhenEnabledAndActive) {
    auto makeText = [&](const char* name, glm::vec3 at) {
        auto* text = e.ActiveScene().CreateObject(name)->AddComponent<ui::WorldText>();
        text->text = "Room";
        text->fontSize = 10;  // one world unit of line height
        text->size = {4, 1};
        text->alignment = TextAnchor::MiddleCenter;
        // Only the shown text is moved off the origin, so the matrix check below can tell it from
        // the other two.
        text->transform()->SetPosition(at);
        return text;
    };
    ui::WorldText* shown = makeText("Shown", {1, 2, 3});
    makeText("Disabled", {0, 0, 0})->SetEnabled(false);
    makeText("Inactive", {0, 0, 0})->gameObject()->SetActive(false);
    DrawList2D list;
    UIDrawPass::AppendWorldTexts(e, list);

    ASSERT_EQ(list.Commands().size(), 1u);
    // One quad for each letter of "Room".
    EXPECT_EQ(list.QuadCount(), 4);
    // The object's placement goes into the command's matrix, and the vertices stay in local units.
    EXPECT_EQ(list.Commands()[0].matrix, shown->transform()->LocalToWorldMatrix());
    EXPECT_EQ(list.Matrix(), glm::mat4(1.0f)) << "the list's matrix is left as it was";
    const Box b = BoundsOf(list);  // local units: centred in the 4 x 1 box
    EXPECT_NEAR(b.Center().x, 0.0f, 0.05f);
    EXPECT_NEAR(b.Center().y, 0.0f, 0.2f);
    EXPECT_GT(b.max.y - b.min.y, 0.5f);
    EXPECT_LT(b.max.y - b.min.y, 1.0f);
}

TEST_F(UIDrawPassTest, AWorldTextOverTheMeshesIsDrawnByTheOverMeshesPassAlone) {
    auto make = [&](const char* name, bool over) {
        auto* text = e.ActiveScene().CreateObject(name)->AddComponent<ui::WorldText>();
        text->text = "Room";
        text->overMeshes = over;
        return text;
    };
    ui::WorldText* depthTested = make("Floor label", false);
    ui::WorldText* over = make("Room label", true);
    DrawList2D tested, onTop;
    UIDrawPass::AppendWorldTexts(e, tested);
    UIDrawPass::AppendWorldTexts(e, onTop, /*overMeshes=*/true);
    // Both texts are in the scene during both calls, so a count of one shows that each pass leaves
    // one out.
    ASSERT_EQ(tested.Commands().size(), 1u);
    ASSERT_EQ(onTop.Commands().size(), 1u);
    EXPECT_EQ(tested.Commands()[0].matrix, depthTested->transform()->LocalToWorldMatrix());
    EXPECT_EQ(onTop.Commands()[0].matrix, over->transform()->LocalToWorldMatrix());
}

TEST_F(UIDrawPassTest, WorldTextsFollowEnablingDeactivationAndDestruction) {
    auto* text = e.ActiveScene().CreateObject("Label")->AddComponent<ui::WorldText>();
    text->text = "Room";
    // Draws into a new list each time, so the count is that of the present state alone.
    auto drawnCommands = [&] {
        DrawList2D list;
        UIDrawPass::AppendWorldTexts(e, list);
        return list.Commands().size();
    };
    ASSERT_EQ(drawnCommands(), 1u);
    text->SetEnabled(false);
    EXPECT_EQ(drawnCommands(), 0u) << "disabled";
    text->SetEnabled(true);
    EXPECT_EQ(drawnCommands(), 1u) << "enabled again";
    text->gameObject()->SetActive(false);
    EXPECT_EQ(drawnCommands(), 0u) << "object inactive";
    text->gameObject()->SetActive(true);
    EXPECT_EQ(drawnCommands(), 1u) << "object active again";
    // The component goes with its object, so `text` must not be used after this.
    engine::DestroyImmediate(text->gameObject());
    EXPECT_EQ(drawnCommands(), 0u) << "destroyed: nothing left to draw";
}

}  // namespace

namespace {

// Prepare bakes the atlases of the texts the first frame will show, and no other.
TEST(UIDrawPassPrepare, BakesTheFontsOfActiveTextsOnly) {
    if (!std::filesystem::exists(FontAtlas::DEFAULT_FONT_PATH)) GTEST_SKIP() << "DejaVu Sans is not installed";
    // The tally is static and not tied to an engine, so only differences in it mean anything here.
    const auto fontBytes = [] { return MemoryTally::Bytes(MemoryOwner::Fonts); };
    const auto prepared = [&](bool active) {
        // A new engine for each call, so an atlas baked for the active label cannot account for
        // the result of the hidden one.
        engine::Engine fresh;
        GameObject* label = fresh.ActiveScene().CreateObject("Label");
        label->AddComponent<ui::Text>()->text = "Level 1";
        label->SetActive(active);
        UIDrawPass pass(fresh);
        // Taken after the pass is built, so only what Prepare itself allocates is counted.
        const int64_t before = fontBytes();
        pass.Prepare();
        return fontBytes() - before;
    };
    EXPECT_GT(prepared(true), 0) << "the default font's atlas is baked";
    EXPECT_EQ(prepared(false), 0) << "a hidden text waits until it shows";
}

}  // namespace
