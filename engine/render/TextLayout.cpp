/*
 * Turns a string into positioned lines in two stages: BreakLines cuts it into paragraphs and
 * WrapParagraph cuts those into measured lines, then AddText places the block and hands each line
 * to the atlas. The lines are views, so the source string must outlive them. No state is kept
 * between calls.
 */
#include "engine/render/TextLayout.h"

#include <cmath>

#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"

namespace engine {
namespace {

// Dropping '\r' as well makes "\r\n" text measure and align like "\n" text.
std::string_view TrimTrailingSpaces(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Greedy word wrap of one paragraph (no '\n' inside).
void WrapParagraph(const FontAtlas& atlas, std::string_view p, float size, float maxWidth,
                   std::vector<TextLayout::Line>& out) {
    p = TrimTrailingSpaces(p);
    const float whole = atlas.MeasureWidth(p, size);
    if (maxWidth <= 0.0f || whole <= maxWidth) {
        out.push_back({p, whole});
        return;
    }
    size_t lineStart = 0;
    size_t lineEnd = std::string_view::npos;  // end of the last word that fits, npos: none yet
    size_t i = 0;
    while (i < p.size()) {
        // The next word: [wordStart, wordEnd).
        size_t wordStart = i;
        while (wordStart < p.size() && p[wordStart] == ' ') ++wordStart;
        if (wordStart >= p.size()) break;
        size_t wordEnd = p.find(' ', wordStart);
        if (wordEnd == std::string_view::npos) wordEnd = p.size();
        const std::string_view candidate = p.substr(lineStart, wordEnd - lineStart);
        // No break is possible before a line's first word, since lineEnd is still npos. With
        // unit-wide characters and maxWidth 10, "aaaa bbbb cccc" holds "aaaa bbbb" (9), then
        // measures 14 with the third word, so the first two are emitted and lineStart becomes 10.
        if (lineEnd != std::string_view::npos && atlas.MeasureWidth(candidate, size) > maxWidth) {
            const std::string_view line = TrimTrailingSpaces(p.substr(lineStart, lineEnd - lineStart));
            out.push_back({line, atlas.MeasureWidth(line, size)});
            lineStart = wordStart;
        }
        lineEnd = wordEnd;
        i = wordEnd;
    }
    // The loop emits a line only when a later word overflows it, so the last line is still pending
    // here.
    const std::string_view rest = TrimTrailingSpaces(p.substr(lineStart));
    out.push_back({rest, atlas.MeasureWidth(rest, size)});
}

}  // namespace

std::vector<TextLayout::Line> TextLayout::BreakLines(const FontAtlas& atlas, std::string_view utf8,
                                                     float size, float maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    while (true) {
        const size_t nl = utf8.find('\n', start);
        // An npos count takes the rest of the string. Empty paragraphs count too: "a\n\nb" gives
        // three lines, and a final '\n' adds an empty one.
        const std::string_view paragraph = utf8.substr(start, nl == std::string_view::npos ? nl : nl - start);
        WrapParagraph(atlas, paragraph, size, maxWidth, lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

int TextLayout::AddText(DrawList2D& list, const FontAtlas& atlas, std::string_view utf8, glm::vec2 min,
                        glm::vec2 max, float size, TextAnchor anchor, const Color& color, bool snap) {
    if (size <= 0.0f || utf8.empty()) return 0;
    const std::vector<Line> lines = BreakLines(atlas, utf8, size, max.x - min.x);
    const float ascent = atlas.Ascent(size), descent = atlas.Descent(size), step = atlas.LineHeight(size);
    // BreakLines returns at least one line, so the subtraction cannot wrap below zero. Ascent 8,
    // descent -2, step 12 and three lines give 10 + 24 = 34; in a box from 0 to 100 with fromTop
    // 0.5, top is 67 and the first baseline 59.
    const float blockHeight = ascent - descent + step * static_cast<float>(lines.size() - 1);
    const float fromTop = FractionFromTop(anchor);
    // Top of the block: at the box's top (upper), centred (middle), or block height above the bottom.
    const float top = max.y - ((max.y - min.y) - blockHeight) * fromTop;
    const float across = HorizontalFraction(anchor);
    float baseline = top - ascent;
    for (const Line& line : lines) {
        glm::vec2 origin(min.x + ((max.x - min.x) - line.width) * across, baseline);
        // Only the copy is rounded, so errors do not add up: with a step of 12.4, baselines 59,
        // 46.6 and 34.2 land on 59, 47 and 34.
        if (snap) origin = glm::round(origin);
        atlas.AddText(list, line.text, origin, size, color);
        baseline -= step;
    }
    return static_cast<int>(lines.size());
}

}  // namespace engine
