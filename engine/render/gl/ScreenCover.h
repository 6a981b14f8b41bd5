#pragma once
// ScreenCover: how much of a frame's 2D drawing can show. The 2D passes draw their quads in order
// over the scene, blended by alpha, so an untextured, fully opaque (alpha >= 1), axis-aligned quad
// replaces every pixel under it. When such quads, late in the frame, together cover the centre of
// every pixel of the screen, nothing drawn before them can show: not the 3D scene, not the world
// passes, not the 2D quads under them. A closed curtain or a loading screen then costs the
// renderer only itself, which is what keeps a game's first frame close to a bare window's.
//
// Needs no GL: it reads the lists' vertices. Conservative: a quad counts only under an identity
// matrix, at depth 0, with its scissor (when set) cut out; a pixel centre on a quad's edge does
// not count as covered, so a cover is never claimed that rasterisation could leave a gap in.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace engine::gl {

class ScreenCover {
public:
    // Where the visible part of the frame starts: drawing of list `list` from index `index` of its
    // index buffer on (a quad's first index), and every list after it. covered is false (and the
    // whole frame shows) when no such cover exists.
    struct Start {
        bool covered = false;
        size_t list = 0;
        uint32_t index = 0;
    };

    // Looks at the first `count` lists (in draw order) of a width x height pixel screen.
    static Start Find(const std::vector<DrawList2D>& lists, size_t count, int width, int height);

    // The frame's visible part may start with plain rectangles (ScreenCover's kind of quad, with
    // one colour at all four corners, no scissor and no edge through a pixel centre, so that each
    // paints exactly the pixels a draw would). When such a run, all of one colour, covers the
    // screen by itself, the renderer clears the screen to that colour instead of drawing it (an
    // unscissored clear: no shader runs). True with the colour and `from` moved past the run.
    static bool ClearRun(const std::vector<DrawList2D>& lists, size_t count, int width, int height,
                         Start& from, Color& colour);

    // At most this many opaque quads are looked at from the end of the frame; behind more than
    // that, the frame is drawn whole.
    static constexpr int MAX_QUADS = 32;
};

}  // namespace engine::gl
