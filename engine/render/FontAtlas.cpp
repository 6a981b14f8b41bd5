#include "engine/render/FontAtlas.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/FileBytes.h"
#include "engine/assets/Font.h"
#include "engine/assets/FontFace.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/MemoryTally.h"
#include "engine/render/DrawList2D.h"

namespace engine {

struct FontAtlas::Info {
    FontFace face;
    // Where each glyph image sits in the atlas, to draw the atlas again after its pixels went.
    struct Placed {
        uint32_t index;
        int x, y;
    };
    std::vector<Placed> placed;
    int width = 0, height = 0;

    // Renders every placed glyph into a width x height coverage image; false when a glyph that
    // rendered before no longer does.
    bool Draw(std::vector<uint8_t>& alpha) const {
        alpha.assign(static_cast<size_t>(width) * height, 0);
        for (const Placed& p : placed) {
            FontFace::GlyphImage img;
            if (!face.Render(p.index, MaxGlyphSideFor(), img)) return false;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x)
                    alpha[(static_cast<size_t>(p.y) + y) * width + p.x + x] =
                        img.coverage[static_cast<size_t>(y) * img.width + x];
        }
        return true;
    }
    static int MaxGlyphSideFor() { return static_cast<int>(4 * FontAtlas::BAKE_SIZE); }
};

namespace {
struct AtlasStorage {
    std::unordered_map<uint32_t, std::unique_ptr<FontAtlas>> byFont;  // by Font handle index
    std::unique_ptr<FontAtlas> defaultAtlas;
    bool defaultFailed = false;
};

const uint32_t SINGLES[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                             0x2022, 0x2026, 0x20AC, 0x2122, 0xFFFD};

constexpr int ATLAS_WIDTH = 1024;
constexpr int MAX_ATLAS_HEIGHT = 4096;
constexpr int PADDING = 2;  // empty pixels around each glyph, so mip levels do not bleed
// Largest glyph image baked, in pixels a side: 4 line heights. A glyph past it comes from a
// damaged outline and is left out (it draws as '?').
constexpr int MAX_GLYPH_SIDE = static_cast<int>(4 * FontAtlas::BAKE_SIZE);

// The code points baked: ASCII, Latin-1 and Latin Extended-A, and common punctuation.
std::vector<uint32_t> BakedCodepoints() {
    std::vector<uint32_t> cps;
    for (uint32_t cp = 32; cp < 127; ++cp) cps.push_back(cp);
    for (uint32_t cp = 160; cp < 384; ++cp) cps.push_back(cp);
    cps.insert(cps.end(), std::begin(SINGLES), std::end(SINGLES));
    return cps;
}

// Places rectangles in rows (tallest first) across a fixed width; the height needed comes out.
// Glyph sets are small (a few hundred), for which rows waste little and take microseconds.
struct ShelfPacker {
    struct Item {
        int width, height, x = 0, y = 0;
    };
    // Places every item; returns the height used.
    static int Pack(std::vector<Item*>& items, int width) {
        std::stable_sort(items.begin(), items.end(),
                         [](const Item* a, const Item* b) { return a->height > b->height; });
        int x = PADDING, y = PADDING, rowHeight = 0;
        for (Item* item : items) {
            if (x + item->width + PADDING > width) {
                x = PADDING;
                y += rowHeight + PADDING;
                rowHeight = 0;
            }
            item->x = x;
            item->y = y;
            x += item->width + PADDING;
            rowHeight = std::max(rowHeight, item->height);
        }
        return y + rowHeight + PADDING;
    }
};

}  // namespace

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() {
    MemoryTally::Add(MemoryOwner::Fonts, -_tallied);
}

int64_t FontAtlas::TableBytes() const {
    // Glyph table (node and bucket per entry), the placements and the font file the face reads.
    int64_t bytes =
        static_cast<int64_t>(_glyphs.size() * (sizeof(Glyph) + sizeof(uint32_t) + 2 * sizeof(void*)) +
                             _glyphs.bucket_count() * sizeof(void*));
    if (_info)
        bytes +=
            static_cast<int64_t>(_info->placed.capacity() * sizeof(Info::Placed) + _info->face.DataBytes());
    return bytes;
}

bool FontAtlas::Build(std::vector<uint8_t> ttf, std::string& error) {
    auto info = std::make_unique<Info>();
    if (!info->face.Open(std::move(ttf), error)) return false;
    if (!info->face.SetPixelHeight(BAKE_SIZE)) {
        error = "the font's metrics are damaged (no sensible size)";
        return false;
    }

    struct Baked {
        uint32_t codepoint;
        FontFace::GlyphImage image;
        ShelfPacker::Item place;
        uint32_t index;
    };
    std::vector<Baked> baked;
    for (uint32_t cp : BakedCodepoints()) {
        const uint32_t index = info->face.GlyphIndex(cp);
        if (index == 0 && cp != 0xFFFD) continue;  // missing: falls back to '?'
        Baked b{cp, {}, {0, 0}, index};
        if (!info->face.Render(index, MAX_GLYPH_SIDE, b.image)) continue;  // damaged glyph: left out
        b.place = {b.image.width, b.image.height};
        baked.push_back(std::move(b));
    }
    if (baked.empty()) {
        error = "the font has none of the baked characters";
        return false;
    }
    std::vector<ShelfPacker::Item*> items;
    for (Baked& b : baked)
        if (b.image.width > 0 && b.image.height > 0) items.push_back(&b.place);
    const int used = ShelfPacker::Pack(items, ATLAS_WIDTH);
    if (used > MAX_ATLAS_HEIGHT) {
        error = fmt::format("the glyphs do not fit a {} x {} atlas", ATLAS_WIDTH, MAX_ATLAS_HEIGHT);
        return false;
    }
    // As tall as the glyphs need (rows of 4 pixels), not the next power of two: GL 3.3 and GLES 3
    // sample and mipmap any size, and a default font's glyphs fill about 300 of 512 rows.
    const int w = ATLAS_WIDTH, h = (used + 3) / 4 * 4;

    // One byte a pixel (coverage); the atlas draws white with that alpha.
    std::vector<uint8_t> alpha(static_cast<size_t>(w) * h, 0);
    info->placed.clear();
    info->width = w;
    info->height = h;
    _glyphs.clear();
    for (const Baked& b : baked) {
        const FontFace::GlyphImage& img = b.image;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                alpha[(static_cast<size_t>(b.place.y) + y) * w + b.place.x + x] =
                    img.coverage[static_cast<size_t>(y) * img.width + x];
        if (img.width > 0 && img.height > 0) info->placed.push_back({b.index, b.place.x, b.place.y});
        Glyph g;
        // Atlas rows are top first; our uv has v = 0 at the bottom of the image.
        g.u0 = b.place.x / static_cast<float>(w);
        g.u1 = (b.place.x + img.width) / static_cast<float>(w);
        g.v0 = 1.0f - (b.place.y + img.height) / static_cast<float>(h);
        g.v1 = 1.0f - b.place.y / static_cast<float>(h);
        g.x0 = static_cast<float>(img.left);
        g.x1 = static_cast<float>(img.left + img.width);  // spaces (no image) draw no quad
        g.y0 = static_cast<float>(img.top - img.height);
        g.y1 = static_cast<float>(img.top);
        g.advance = img.advance;
        g.index = static_cast<int>(b.index);
        _glyphs[b.codepoint] = g;
    }

    const FontFace::Metrics m = info->face.VerticalMetrics();
    _ascent = m.ascent;
    _descent = m.descent;
    _lineGap = m.lineGap;
    _texture = std::make_unique<Texture>();
    _texture->SetAlpha(w, h, std::move(alpha));
    _texture->filter = TextureFilter::Trilinear;
    // The renderer lets the atlas's pixels go once uploaded; they are drawn again if asked for.
    const Info* source = info.get();
    _texture->SetPixelSource([source](std::vector<uint8_t>& pixels, std::string& why) {
        if (source->Draw(pixels)) return true;
        why = "a glyph no longer renders";
        return false;
    });
    _info = std::move(info);
    _tallied = TableBytes();
    MemoryTally::Add(MemoryOwner::Fonts, _tallied);
    return true;
}

FontAtlas* FontAtlas::Default(engine::Engine& engine) {
    AtlasStorage& s = engine.Storage<AtlasStorage>();
    if (s.defaultAtlas) return s.defaultAtlas.get();
    if (s.defaultFailed) return nullptr;
    std::vector<uint8_t> bytes;
    auto atlas = std::make_unique<FontAtlas>();
    std::string error;
    if (!ReadFileBytes(DEFAULT_FONT_PATH, bytes, error) || !atlas->Build(std::move(bytes), error)) {
        Log::Error(
            fmt::format("FontAtlas: default font {}: {}; texts are not drawn (install fonts-dejavu-core)",
                        DEFAULT_FONT_PATH, error));
        s.defaultFailed = true;
        return nullptr;
    }
    s.defaultAtlas = std::move(atlas);
    return s.defaultAtlas.get();
}

FontAtlas* FontAtlas::ForFont(engine::Engine& engine, const Font* font) {
    if (!font || font->Data().empty()) return Default(engine);
    AtlasStorage& s = engine.Storage<AtlasStorage>();
    auto& slot = s.byFont[font->HandleIndex()];
    if (!slot) {
        auto atlas = std::make_unique<FontAtlas>();
        std::string error;
        if (!atlas->Build(font->Data(), error)) {
            Log::Error(fmt::format("FontAtlas: font '{}': {}; using the default font", font->Path(), error));
            s.byFont.erase(font->HandleIndex());
            return Default(engine);
        }
        slot = std::move(atlas);
    }
    return slot.get();
}

float FontAtlas::Ascent(float size) const {
    return _ascent * size / BAKE_SIZE;
}
float FontAtlas::Descent(float size) const {
    return _descent * size / BAKE_SIZE;
}
float FontAtlas::LineHeight(float size) const {
    return (_ascent - _descent + _lineGap) * size / BAKE_SIZE;
}

bool FontAtlas::HasGlyph(uint32_t codepoint) const {
    return _glyphs.count(codepoint) != 0;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
    auto it = _glyphs.find(codepoint);
    if (it != _glyphs.end()) return &it->second;
    it = _glyphs.find('?');
    return it != _glyphs.end() ? &it->second : nullptr;
}

float FontAtlas::Kerning(const Glyph& a, const Glyph& b) const {
    if (!_info) return 0.0f;
    return _info->face.Kerning(static_cast<uint32_t>(a.index), static_cast<uint32_t>(b.index));
}

uint32_t FontAtlas::NextCodepoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t c = byte(i++);
    if (c < 0x80) return c;
    int extra = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0)
        extra = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        extra = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        extra = 3, cp = c & 0x07;
    else
        return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

template <class F>
float FontAtlas::WalkLine(std::string_view text, F&& visit) const {
    float pen = 0.0f;
    const Glyph* prev = nullptr;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') break;
        const Glyph* g = Find(cp);
        if (!g) continue;
        if (prev) pen += Kerning(*prev, *g);
        visit(*g, pen);
        pen += g->advance;
        prev = g;
    }
    return pen;
}

float FontAtlas::MeasureWidth(std::string_view text, float size) const {
    return WalkLine(text, [](const Glyph&, float) {}) * size / BAKE_SIZE;
}

float FontAtlas::AddText(DrawList2D& list, std::string_view text, glm::vec2 origin, float size,
                         const Color& color) const {
    const float k = size / BAKE_SIZE;
    const float width = WalkLine(text, [&](const Glyph& g, float pen) {
        if (g.x1 <= g.x0) return;  // blank glyph (space): advance only
        const glm::vec2 lo = origin + glm::vec2(pen + g.x0, g.y0) * k;
        const glm::vec2 hi = origin + glm::vec2(pen + g.x1, g.y1) * k;
        list.AddQuad(lo, hi, color, _texture.get(), {g.u0, g.v0}, {g.u1, g.v1});
    });
    return width * k;
}

}  // namespace engine
