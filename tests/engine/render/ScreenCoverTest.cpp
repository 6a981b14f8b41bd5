// ScreenCover: which part of a frame's 2D lists can show once opaque quads cover the screen.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/render/gl/ScreenCover.h"

namespace {

using engine::Color;
using engine::DrawList2D;
using engine::gl::ScreenCover;

// Screen size in pixels. Half the width is 270, where the curtain's panels meet by default.
constexpr int W = 540, H = 960;

// Fills list 0 (and more when given) and looks for the cover on a W x H screen.
ScreenCover::Start Find(const std::vector<std::function<void(DrawList2D&)>>& fills) {
    // The count passed on is fills.size(), one less than lists.size(), so the lists to search are
    // given by the count and not by the vector's length.
    std::vector<DrawList2D> lists(fills.size() + 1);  // one spare list past the count
    for (size_t i = 0; i < fills.size(); ++i) fills[i](lists[i]);
    return ScreenCover::Find(lists, fills.size(), W, H);
}

// The two panels of a closed curtain, one from each side.
void Curtain(DrawList2D& l, float leftEnd = 270, float rightStart = 270, Color c = Color(0.1f, 0.1f, 0.2f)) {
    // The left panel is added first, so a cover made of both starts at its index. A leftEnd below
    // rightStart leaves a gap, and one above it makes the panels overlap.
    l.AddQuad({0, 0}, {leftEnd, H}, c);
    l.AddQuad({rightStart, 0}, {W, H}, c);
}

TEST(ScreenCover, OpaquePanelsThatMeetCoverTheScreenFromTheFirstOfThem) {
    engine::Texture text(1, 1, {255, 255, 255, 255});
    const auto start = Find({[&](DrawList2D& l) {
        l.AddQuad({200, 880}, {300, 900}, Color::White(), &text);  // a label under the curtain
        l.AddQuad({0, 0}, {W, H}, Color(1, 1, 1, 0.5f));           // a translucent dim
        Curtain(l);
        l.AddQuad({10, 10}, {40, 40}, Color::White(), &text);  // drawn over the curtain
    }});
    EXPECT_TRUE(start.covered);
    EXPECT_EQ(start.list, 0u);
    // The index counts indices, six to a quad: the label and the dim come first, so the left panel
    // starts at 2 * 6 = 12.
    EXPECT_EQ(start.index, 12u) << "from the left panel, the third quad, on";
}

TEST(ScreenCover, TheCoverMayLieInAnyListAndOverlapItself) {
    const auto first = Find({[](DrawList2D& l) {
                                 l.AddQuad({0, 0}, {W, H}, Color::Red());
                             },
                             [](DrawList2D& l) {
                                 l.AddQuad({0, 0}, {10, 10}, Color(1, 1, 1, 0.2f));
                             }});
    EXPECT_TRUE(first.covered);
    EXPECT_EQ(first.list, 0u) << "the red quad of the first list covers the screen";
    EXPECT_EQ(first.index, 0u);

    // The small opaque quad in list 0 is no part of the cover. In list 1 one translucent quad
    // comes before the panels, which overlap from 250 to 300, so the cover starts at index 1 * 6 =
    // 6.
    const auto later = Find({[](DrawList2D& l) {
                                 l.AddQuad({0, 0}, {10, 10}, Color::Red());
                             },
                             [](DrawList2D& l) {
                                 l.AddQuad({0, 0}, {10, 10}, Color(1, 1, 1, 0.2f));
                                 Curtain(l, 300, 250);
                             }});
    EXPECT_TRUE(later.covered);
    EXPECT_EQ(later.list, 1u);
    EXPECT_EQ(later.index, 6u);
}

// Quads that must not be taken for a cover: the frame is drawn whole.
TEST(ScreenCover, NothingIsHiddenUnlessEveryPixelIsSurelyPainted) {
    engine::Texture opaque(1, 1, {255, 255, 255, 255});
    // Each fill is tried alone as list 0. Most of these quads look like a cover by their size or
    // bounds, and one property rules each of them out.
    const struct {
        const char* what;
        std::function<void(DrawList2D&)> fill;
    } cases[] = {
        {"no quads", [](DrawList2D&) {}},
        {"a column left open between the panels", [](DrawList2D& l) { Curtain(l, 269, 270); }},
        {"panels meeting on a column of pixel centres", [](DrawList2D& l) { Curtain(l, 270.5f, 270.5f); }},
        {"a panel short of the top row",
         [](DrawList2D& l) {
             // The panel ends at 959, below the centres of the top row at 959.5, so that row stays
             // unpainted.
             l.AddQuad({0, 0}, {W, H - 1}, Color::Red());
         }},
        {"an almost opaque panel", [](DrawList2D& l) { Curtain(l, 270, 270, Color(0, 0, 0, 0.99f)); }},
        {"a textured panel (its pixels may be clear)",
         [&](DrawList2D& l) {
             // The texture's only pixel is opaque, and the quad is refused all the same: having a
             // texture is enough.
             l.AddQuad({0, 0}, {W, H}, Color::White(), &opaque);
         }},
        {"a panel under a matrix",
         [](DrawList2D& l) {
             // The 0.5 fills the whole diagonal, w included. With or without the divide by w the
             // quad spans at least W by H, so it is the matrix that rules it out, not the size.
             l.SetMatrix(glm::mat4(0.5f));
             l.AddQuad({0, 0}, {2 * W, 2 * H}, Color::Red());
         }},
        {"a panel cut by its scissor",
         [](DrawList2D& l) {
             // Without the scissor this quad would cover the screen; with it only rows 0 to 479
             // are painted.
             l.PushScissor({0, 0, W, H / 2});
             l.AddQuad({0, 0}, {W, H}, Color::Red());
             l.PopScissor();
         }},
        {"a rotated panel",
         [](DrawList2D& l) {
             // The bounds of these corners, -100 to 1100 by -300 to 1200, hold the screen, but the
             // quad does not: its lower-left edge crosses x = 0 at about y = 129 and leaves the
             // screen's corner at the origin open.
             const glm::vec3 corners[4] = {{-100, 200, 0}, {600, -300, 0}, {1100, 1000, 0}, {0, 1200, 0}};
             const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
             l.AddQuad(corners, uvs, Color::Red(), nullptr);
         }},
        {"a panel whose triangles fold over one half",
         [](DrawList2D& l) {
             // Corners in the order lower-left, upper-right, lower-right, upper-left: the two
             // triangles share an edge of the rectangle, not its diagonal.
             const glm::vec3 corners[4] = {{0, 0, 0}, {W, H, 0}, {W, 0, 0}, {0, H, 0}};
             const glm::vec2 uvs[4] = {};
             // The corners are exactly the screen's, so a look at corners or bounds alone would
             // accept this quad. The area below the middle of the top edge lies in neither
             // triangle.
             l.AddQuad(corners, uvs, Color::Red(), nullptr);
         }},
    };
    for (const auto& c : cases) EXPECT_FALSE(Find({c.fill}).covered) << c.what;
}

TEST(ScreenCover, AScissorThatHoldsTheQuadStillCovers) {
    const auto start = Find({[](DrawList2D& l) {
        l.PushScissor({0, 0, W, H});
        // The quad reaches 10 pixels past the scissor on each side; what is cut off lies outside
        // the screen, so the cover holds.
        l.AddQuad({-10, -10}, {W + 10, H + 10}, Color::Black());
        l.PopScissor();
    }});
    EXPECT_TRUE(start.covered);
}

TEST(ScreenCover, BehindTooManySmallQuadsTheFrameIsDrawnWhole) {
    const auto start = Find({[](DrawList2D& l) {
        l.AddQuad({0, 0}, {W, H}, Color::Black());
        // With the black quad at the bottom this makes MAX_QUADS + 1 opaque quads. Past its limit
        // the search reports no cover, which costs drawing time but never hides anything.
        for (int i = 0; i < ScreenCover::MAX_QUADS; ++i) l.AddQuad({0, 0}, {1, 1}, Color::Red());
    }});
    EXPECT_FALSE(start.covered);
}

// ClearRun on list 0 from the cover Find gives.
struct Cleared {
    bool cleared = false;
    // Starts as the place Find gives; a successful ClearRun moves it on to the first quad still to
    // be drawn.
    ScreenCover::Start from;
    Color colour;
};
Cleared ClearRunOf(const std::function<void(DrawList2D&)>& fill) {
    std::vector<DrawList2D> lists(1);
    fill(lists[0]);
    Cleared out;
    out.from = ScreenCover::Find(lists, 1, W, H);
    // ClearRun needs a cover to start from, so it is called only when Find reports one; otherwise
    // cleared stays false.
    if (out.from.covered) out.cleared = ScreenCover::ClearRun(lists, 1, W, H, out.from, out.colour);
    return out;
}

TEST(ScreenCover, ACoverOfPlainRectanglesOfOneColourIsAClearOfTheScreen) {
    engine::Texture text(1, 1, {255, 255, 255, 255});
    const Color night(0.1f, 0.1f, 0.2f);
    const auto run = ClearRunOf([&](DrawList2D& l) {
        l.AddQuad({200, 880}, {300, 900}, Color::White(), &text);  // under the curtain
        // The seam at 270.25 lies between the pixel centres 269.5 and 270.5, so each column
        // belongs wholly to one panel and a clear gives the same pixels.
        Curtain(l, 270.25f, 270.25f, night);                       // edges between pixel centres
        l.AddQuad({10, 10}, {40, 40}, Color::White(), &text);      // over it
    });
    EXPECT_TRUE(run.cleared);
    EXPECT_EQ(run.colour, night);
    EXPECT_EQ(run.from.list, 0u);
    // The label and both panels are behind this point: 3 * 6 = 18.
    EXPECT_EQ(run.from.index, 18u) << "drawing goes on with the quad over the curtain";

    const auto whole = ClearRunOf([&](DrawList2D& l) { Curtain(l, 270, 270, night); });
    EXPECT_TRUE(whole.cleared);
    // With the whole list used up, the position moves to the start of the next one, here list 1,
    // which equals the list count.
    EXPECT_EQ(whole.from.list, 1u) << "nothing is left to draw";
    EXPECT_EQ(whole.from.index, 0u);
}

// Covers that must be drawn, not cleared: a clear would paint other pixels or colours.
TEST(ScreenCover, ACoverIsDrawnWhenAClearWouldPaintItDifferently) {
    engine::Texture text(1, 1, {255, 255, 255, 255});
    // ClearRunOf also gives cleared = false when Find sees no cover, so a new case tells something
    // about clearing only if its quads do cover the screen.
    const struct {
        const char* what;
        std::function<void(DrawList2D&)> fill;
    } cases[] = {
        {"panels of two colours",
         [](DrawList2D& l) {
             l.AddQuad({0, 0}, {270, H}, Color::Red());
             l.AddQuad({270, 0}, {W, H}, Color::Green());
         }},
        {"a label between the panels",
         [&](DrawList2D& l) {
             l.AddQuad({0, 0}, {270, H}, Color::Red());
             // The label straddles the seam at 270. Its left half stays visible on the first panel
             // and its right half is painted over by the second, so one clear for both panels
             // would lose the visible half.
             l.AddQuad({260, 400}, {280, 420}, Color::White(), &text);
             l.AddQuad({270, 0}, {W, H}, Color::Red());
         }},
        {"an edge through a row of pixel centres",
         [](DrawList2D& l) {
             // Pixel centres lie at halves, so an edge at 960.5 runs through the centres of the
             // row just above the screen. The visible rows are all covered, yet the quad is drawn
             // and not cleared.
             l.AddQuad({0, 0}, {W, H + 0.5f}, Color::Red());
         }},
        {"a scissor",
         [](DrawList2D& l) {
             // This scissor holds the whole screen and does not stop Find from seeing a cover, but
             // a quad under a scissor is still not turned into a clear.
             l.PushScissor({0, 0, W, H});
             l.AddQuad({0, 0}, {W, H}, Color::Red());
             l.PopScissor();
         }},
    };
    for (const auto& c : cases) {
        const auto run = ClearRunOf(c.fill);
        EXPECT_FALSE(run.cleared) << c.what;
    }
}

}  // namespace
