// 2D draw lists and the font atlas, headless: batching, scissors, text layout metrics.
#include <gtest/gtest.h>

#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"

namespace {

// Five quads end up in four commands. A new command starts when a quad is added under a different
// texture, scissor or matrix, not when the state is changed, so pushes and pops with no quad
// between them cost nothing.
TEST(DrawList2D, QuadsBatchUntilTextureScissorOrMatrixChange) {
    engine::DrawList2D list;
    engine::Texture tex(1, 1, {255, 255, 255, 255});
    list.AddQuad({0, 0}, {10, 10}, engine::Color::Red());
    list.AddQuad({10, 0}, {20, 10}, engine::Color::Green());     // same state: same command
    list.AddQuad({0, 0}, {5, 5}, engine::Color::White(), &tex);  // texture changes
    list.PushScissor({0, 0, 100, 100});
    // Rectangles are x, y, width, height. This one spans 50 to 150 on both axes, and the outer one
    // ends at 100, so the result is {50, 50, 50, 50}.
    list.PushScissor({50, 50, 100, 100});  // nested: intersection
    list.AddQuad({0, 0}, {5, 5}, engine::Color::White(), &tex);
    list.PopScissor();
    list.PopScissor();
    list.SetMatrix(glm::mat4(2.0f));
    // Both the scissor and the matrix differ from the last quad's, yet this opens just one more
    // command.
    list.AddQuad({0, 0}, {5, 5}, engine::Color::White(), &tex);

    ASSERT_EQ(list.Commands().size(), 4u);
    // Two quads of two triangles each: 2 * 6 = 12 indices.
    EXPECT_EQ(list.Commands()[0].indexCount, 12u);
    EXPECT_EQ(list.Commands()[1].texture, &tex);
    EXPECT_TRUE(list.Commands()[2].scissor);
    EXPECT_EQ(list.Commands()[2].scissorRect, glm::vec4(50, 50, 50, 50));
    EXPECT_FALSE(list.Commands()[3].scissor);
    EXPECT_EQ(list.Commands()[3].matrix, glm::mat4(2.0f));
    EXPECT_EQ(list.QuadCount(), 5);
    // Corners go lower-left, lower-right, upper-right, upper-left with matching uv.
    EXPECT_EQ(list.Vertices()[2].position, glm::vec3(10, 10, 0));
    EXPECT_EQ(list.Vertices()[2].uv, glm::vec2(1, 1));
    list.Clear();
    EXPECT_TRUE(list.Commands().empty());
    // Clear also puts the matrix back to identity, so a reused list does not inherit the transform
    // of its last use.
    EXPECT_EQ(list.Matrix(), glm::mat4(1.0f));
}

TEST(DrawList2D, UnbalancedPopIsReportedAndHarmless) {
    // The draw list takes no engine, but one has to exist here so that the error ends up in its
    // log records.
    engine::Engine e;
    engine::Log::SetConsoleEnabled(false);
    engine::DrawList2D list;
    list.PopScissor();
    engine::Log::SetConsoleEnabled(true);
    EXPECT_TRUE(
        e.LogRecords().Contains(engine::LogLevel::Error, "PopScissor without a matching PushScissor"));
}

TEST(FontAtlas, DefaultFontMeasuresWhatItDraws) {
    engine::Engine e;
    engine::FontAtlas* font = engine::FontAtlas::Default(e);
    // Default gives null when the font cannot be found, and the test is then skipped instead of
    // failed, since that depends on the machine.
    if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_EQ(font, engine::FontAtlas::Default(e));  // baked once per run
    ASSERT_NE(font->AtlasTexture(), nullptr);
    EXPECT_TRUE(font->HasGlyph('A'));
    EXPECT_TRUE(font->HasGlyph(0xE9));    // é
    EXPECT_TRUE(font->HasGlyph(0x20AC));  // €

    const float size = 32.0f;
    EXPECT_GT(font->Ascent(size), 0.0f);
    // Descent is negative because both metrics are measured from the baseline with y pointing up.
    EXPECT_LT(font->Descent(size), 0.0f);
    EXPECT_NEAR(font->Ascent(2 * size), 2 * font->Ascent(size), 1e-3f);
    const float w = font->MeasureWidth("Level 12", size);
    EXPECT_NEAR(font->MeasureWidth("Level 12", 2 * size), 2 * w, 1e-3f);
    // Measuring stops at the line break. The second line is longer, so taking the widest line
    // would give a different number.
    EXPECT_EQ(font->MeasureWidth("ab\ncdefgh", size), font->MeasureWidth("ab", size));

    engine::DrawList2D list;
    // The position is the left end of the baseline, not a corner of the text. The result is how
    // far the text advanced, which has to agree with MeasureWidth for layout to match drawing.
    const float advance = font->AddText(list, "Level 12", {100, 200}, size, engine::Color::White());
    EXPECT_FLOAT_EQ(advance, w);
    // "Level 12" has eight characters, one of them the space. The space still counts towards the
    // width.
    EXPECT_EQ(list.QuadCount(), 7);  // the space draws nothing
    for (const engine::Vertex2D& v : list.Vertices()) {
        // The slack of 2 allows glyph quads to reach slightly outside their advance and the font's
        // ascent and descent.
        EXPECT_GE(v.position.x, 100.0f - 2.0f);
        EXPECT_LE(v.position.x, 100.0f + w + 2.0f);
        EXPECT_GE(v.position.y, 200.0f + font->Descent(size) - 2.0f);  // y up from the baseline
        EXPECT_LE(v.position.y, 200.0f + font->Ascent(size) + 2.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
    // Characters outside the atlas draw as '?'.
    EXPECT_FLOAT_EQ(font->MeasureWidth("\xE4\xB8\xAD", size), font->MeasureWidth("?", size));
}

TEST(FontAtlas, Utf8DecodingToleratesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codepoints;
    };
    // Broken input gives U+FFFD and decoding goes on after it, so the 'A' behind the invalid byte
    // survives. That literal is written in two pieces because a hex escape takes in every hex
    // digit that follows, and 'A' is one.
    const Case cases[] = {
        {"A\xC3\xA9", {'A', 0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},  // truncated sequence
        {"\xFF"
         "A",
         {0xFFFD, 'A'}},  // invalid lead byte
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        // The loop has no step of its own: NextCodepoint moves i forward. It must do so for broken
        // bytes as well, or this would never end.
        for (size_t i = 0; i < c.text.size();) got.push_back(engine::FontAtlas::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.codepoints) << c.text;
    }
}

}  // namespace
