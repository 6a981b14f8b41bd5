/*
 * Searches backwards from the last quad drawn for the point where the visible part of a frame
 * begins, then forwards from there for an opening run that a clear can replace. Find collects
 * OpaqueRect results until CoversScreen holds; ClearRun takes over that start and accepts only the
 * stricter PlainRect. Both reduce quads to half-open integer pixel rectangles, so the coverage
 * test itself is exact. A quad that fails a test is left out by Find and ends the run in ClearRun,
 * so doubt leads to more drawing, not less.
 */
#include "engine/render/gl/ScreenCover.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

// Pixels [x0, x1) x [y0, y1) whose centres lie strictly inside a quad.
struct PixelRect {
    int x0, y0, x1, y1;
};

// The first pixel whose centre is above `edge`, and one past the last whose centre is below it.
int FirstCentreAbove(float edge) {
    // Pixel n has its centre at n + 0.5. An edge at 2.4 gives 2, but one at 2.5 gives 3: the
    // centre of pixel 2 lies on the edge and does not count.
    return static_cast<int>(std::floor(edge - 0.5f)) + 1;
}
int EndCentreBelow(float edge) {
    return static_cast<int>(std::ceil(edge - 0.5f));
}

// The quad of six indices from `first` as an opaque, untextured, axis-aligned rectangle in screen
// pixels; false when it is anything else.
bool OpaqueRect(const DrawList2D& list, const DrawCommand2D& cmd, uint32_t first, int width, int height,
                PixelRect& out) {
    // A texture could bring in transparent texels, and under any other matrix the vertex positions
    // would not be screen pixels.
    if (cmd.texture || cmd.matrix != glm::mat4(1.0f)) return false;
    const auto& indices = list.Indices();
    const auto& vertices = list.Vertices();
    uint32_t id[6];
    for (int i = 0; i < 6; ++i) {
        // Read without a check against the index count: callers pass a `first` with six indices
        // left in the list.
        id[i] = indices[first + i];
        if (id[i] >= vertices.size()) return false;
        const Vertex2D& v = vertices[id[i]];
        // Written as a negated >= so that a NaN alpha is refused too.
        if (!(v.color.a >= 1.0f) || v.position.z != 0.0f) return false;
    }
    // Two triangles on the rectangle's corners that share one of its diagonals.
    float minX = vertices[id[0]].position.x, maxX = minX, minY = vertices[id[0]].position.y, maxY = minY;
    for (uint32_t i : id) {
        const glm::vec3& p = vertices[i].position;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY) ||
        !(minX < maxX) || !(minY < maxY))
        return false;
    // Exact comparison works because the limits are copies of vertex coordinates. A NaN in a later
    // vertex slips past std::min and std::max, but it equals no edge and gives -1 here.
    const auto corner = [&](uint32_t i) {
        const glm::vec3& p = vertices[i].position;
        const bool left = p.x == minX, right = p.x == maxX, bottom = p.y == minY, top = p.y == maxY;
        // Corners are numbered 0 bottom left, 1 bottom right, 2 top left, 3 top right; a vertex
        // anywhere else gives -1.
        return (left || right) && (bottom || top) ? (right ? 1 : 0) + (top ? 2 : 0) : -1;
    };
    int a[3], b[3];
    for (int i = 0; i < 3; ++i) {
        a[i] = corner(id[i]);
        b[i] = corner(id[3 + i]);
        if (a[i] < 0 || b[i] < 0) return false;
    }
    const auto distinct = [](const int* t) { return t[0] != t[1] && t[1] != t[2] && t[0] != t[2]; };
    if (!distinct(a) || !distinct(b)) return false;
    // Each triangle leaves out one corner; they tile the rectangle when those are opposite ones.
    const auto missing = [](const int* t) { return 6 - t[0] - t[1] - t[2]; };
    // The four numbers add up to 6, so 6 minus a triangle's three is the one it lacks. Triangles
    // 0, 1, 3 and 0, 3, 2 lack 2 and 1, and 2 ^ 1 is 3; the other opposite pair, 0 and 3, gives 3
    // as well, while neighbours or equal corners do not.
    if ((missing(a) ^ missing(b)) != 3) return false;
    // Applied after the shape test, which needs the uncut corners. A scissor that misses the quad
    // leaves min above max, and the final test refuses the empty result.
    if (cmd.scissor) {
        minX = std::max(minX, cmd.scissorRect.x);
        minY = std::max(minY, cmd.scissorRect.y);
        maxX = std::min(maxX, cmd.scissorRect.x + cmd.scissorRect.z);
        maxY = std::min(maxY, cmd.scissorRect.y + cmd.scissorRect.w);
    }
    out = {std::max(FirstCentreAbove(minX), 0), std::max(FirstCentreAbove(minY), 0),
           std::min(EndCentreBelow(maxX), width), std::min(EndCentreBelow(maxY), height)};
    return out.x0 < out.x1 && out.y0 < out.y1;
}

// True when the rectangles together hold every pixel of the screen.
bool CoversScreen(const std::vector<PixelRect>& rects, int width, int height) {
    // The left and right ends of all rectangles cut the screen into vertical strips: at width 100,
    // [0, 60) and [50, 100) give strips starting at 0, 50 and 60. Checking one column of each
    // strip then stands for all its columns.
    std::vector<int> cuts{0, width};
    for (const PixelRect& r : rects) cuts.insert(cuts.end(), {r.x0, r.x1});
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<std::pair<int, int>> spans;
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        if (cuts[c] < 0 || cuts[c] >= width) continue;
        // Every column of [cuts[c], cuts[c + 1]) meets the same rectangles.
        spans.clear();
        for (const PixelRect& r : rects)
            if (r.x0 <= cuts[c] && cuts[c] < r.x1) spans.emplace_back(r.y0, r.y1);
        std::sort(spans.begin(), spans.end());
        // Spans are sorted by their lower end, so a start above `reached` is a gap no later span
        // can fill. [0, 40), [30, 80), [80, 100) reach 100; were the last to start at 81, the walk
        // would stop at 80.
        int reached = 0;
        for (const auto& [y0, y1] : spans) {
            if (y0 > reached) break;
            // The maximum matters when a span lies wholly inside an earlier one.
            reached = std::max(reached, y1);
        }
        if (reached < height) return false;
    }
    return true;
}

// No pixel centre lies on the edge.
bool OffCentres(float edge) {
    // An edge at 3.5 gives exactly 3 and is refused; 3.25 gives 2.75 and passes. On a centre, GL's
    // fill rule decides who paints the pixel, and the rectangle from OpaqueRect could differ from
    // what a draw paints.
    const float c = edge - 0.5f;
    return std::floor(c) != c;
}

// The quad as a plain rectangle: OpaqueRect with one colour at every corner, no scissor and no
// edge through a pixel centre.
bool PlainRect(const DrawList2D& list, const DrawCommand2D& cmd, uint32_t first, int width, int height,
               PixelRect& r, Color& colour) {
    if (cmd.scissor || !OpaqueRect(list, cmd, first, width, height, r)) return false;
    const auto& vertices = list.Vertices();
    const uint32_t* id = &list.Indices()[first];
    const Vertex2D& v0 = vertices[id[0]];
    float minX = v0.position.x, maxX = minX, minY = v0.position.y, maxY = minY;
    // The limits are worked out again because OpaqueRect hands back only whole pixels, and the
    // edge test needs the exact positions.
    for (int i = 0; i < 6; ++i) {
        const Vertex2D& v = vertices[id[i]];
        const Color& c = v.color;
        if (c.r != v0.color.r || c.g != v0.color.g || c.b != v0.color.b || c.a != v0.color.a) return false;
        if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b)) return false;
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    if (!OffCentres(minX) || !OffCentres(maxX) || !OffCentres(minY) || !OffCentres(maxY)) return false;
    colour = v0.color;
    return true;
}

}  // namespace

ScreenCover::Start ScreenCover::Find(const std::vector<DrawList2D>& lists, size_t count, int width,
                                     int height) {
    if (width <= 0 || height <= 0) return {};
    std::vector<PixelRect> rects;
    // Testing before the decrement lets an unsigned counter run down to 0, and makes an empty
    // range do nothing.
    for (size_t l = std::min(count, lists.size()); l-- > 0;) {
        const DrawList2D& list = lists[l];
        const auto& commands = list.Commands();
        for (size_t c = commands.size(); c-- > 0;) {
            const DrawCommand2D& cmd = commands[c];
            if (cmd.scissor && (cmd.scissorRect.z <= 0 || cmd.scissorRect.w <= 0)) continue;  // not drawn
            // Clipped to the index list, which OpaqueRect relies on.
            const uint32_t end = std::min<uint32_t>(cmd.firstIndex + cmd.indexCount,
                                                    static_cast<uint32_t>(list.Indices().size()));
            // Indices left over after the last full six are ignored: 20 indices give 3 quads.
            const uint32_t quads = end > cmd.firstIndex ? (end - cmd.firstIndex) / 6 : 0;
            for (uint32_t k = quads; k-- > 0;) {
                const uint32_t q = cmd.firstIndex + 6 * k;
                PixelRect r;
                if (!OpaqueRect(list, cmd, q, width, height, r)) continue;
                rects.push_back(r);
                // The quad just added is the earliest drawn of those collected, so drawing from it
                // on keeps all of them and whatever lies between them.
                if (CoversScreen(rects, width, height)) return {true, l, q};
                // Tested after the cover, so the quad that reaches the limit can still complete
                // it. The limit also bounds the cost of calling CoversScreen again for each quad.
                if (static_cast<int>(rects.size()) >= MAX_QUADS) return {};
            }
        }
    }
    return {};
}

}  // namespace engine::gl

namespace engine::gl {

bool ScreenCover::ClearRun(const std::vector<DrawList2D>& lists, size_t count, int width, int height,
                           Start& from, Color& colour) {
    std::vector<PixelRect> rects;
    // Progress is kept in a copy, so `from` is unchanged when the result is false; `colour` may
    // have been written by then.
    Start at = from;
    // Takes the next quad into the run; false when it ends the run.
    const auto take = [&](const DrawList2D& list, const DrawCommand2D& cmd, size_t l, uint32_t q) {
        PixelRect r;
        Color c;
        // The first quad sets the run's colour; each later one has to match it.
        if (static_cast<int>(rects.size()) >= MAX_QUADS || !PlainRect(list, cmd, q, width, height, r, c) ||
            (!rects.empty() && !(c == colour)))
            return false;
        colour = c;
        rects.push_back(r);
        at = {true, l, q + 6};
        return true;
    };
    bool running = true;
    for (size_t l = from.list; running && l < std::min(count, lists.size()); ++l) {
        const DrawList2D& list = lists[l];
        for (size_t c = 0; running && c < list.Commands().size(); ++c) {
            const DrawCommand2D& cmd = list.Commands()[c];
            if (cmd.scissor && (cmd.scissorRect.z <= 0 || cmd.scissorRect.w <= 0)) continue;  // not drawn
            const uint32_t end = std::min<uint32_t>(cmd.firstIndex + cmd.indexCount,
                                                    static_cast<uint32_t>(list.Indices().size()));
            // In the starting list, commands that end before from.index get a begin past their end
            // and are skipped by the loop; the one that holds it is entered midway.
            const uint32_t begin = l == from.list ? std::max(from.index, cmd.firstIndex) : cmd.firstIndex;
            for (uint32_t q = begin; running && q + 6 <= end; q += 6) running = take(list, cmd, l, q);
        }
        // The list was used up without ending the run, so drawing would resume at the next list;
        // that can be one past the last when nothing else is left to draw.
        if (running) at = {true, l + 1, 0};
    }
    // The whole run is tested at once, not just enough quads to cover: all of it has one opaque
    // colour, so clearing to that colour gives the same pixels.
    if (rects.empty() || !CoversScreen(rects, width, height)) return false;
    from = at;
    return true;
}

}  // namespace engine::gl
