#pragma once
// TextLayout: lays a string out inside a rectangle with a FontAtlas and adds its glyph quads to a
// DrawList2D. Used by the UI draw pass (canvas texts, in screen pixels) and by world-space text
// (in the text's local units). CPU only.
//
// Lines break at '\n' and, when the box has a width, between words that would run past it (a
// word longer than the box stays whole on its own line and overflows). The block of lines is
// placed by one of the nine alignments: upper puts the first line's ascent at the top, lower the
// last line's descent at the bottom, middle centres the block; each line is placed left, centred
// or right on its own. Text that does not fit overflows the box (nothing is clipped here).
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class DrawList2D;
class FontAtlas;

class TextLayout {
public:
    struct Line {
        std::string_view text;  // a view into the laid-out string
        float width = 0.0f;     // advance width at the layout's size
    };

    // Splits utf8 into lines at '\n' and where words pass maxWidth (<= 0: no wrapping); the views
    // point into utf8. Trailing spaces of a wrapped line are dropped.
    static std::vector<Line> BreakLines(const FontAtlas& atlas, std::string_view utf8, float size,
                                        float maxWidth);

    // Adds the text inside the box [min, max] (list units, y up) at `size` units of line height,
    // aligned by `anchor`, tinted by color. snap: round baselines to whole units (crisp pixels in
    // screen-space lists). Returns the number of lines.
    static int AddText(DrawList2D& list, const FontAtlas& atlas, std::string_view utf8, glm::vec2 min,
                       glm::vec2 max, float size, TextAnchor anchor, const Color& color, bool snap);
};

}  // namespace engine
