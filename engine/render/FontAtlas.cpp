#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>

#include "engine/assets/Font.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/render/DrawList2D.h"

namespace engine {

struct FontAtlas::Info {
    stbtt_fontinfo font;
    float scale = 1.0f;  // font units to bake pixels
};

namespace {
struct AtlasStorage {
    std::unordered_map<uint32_t, std::unique_ptr<FontAtlas>> byFont;  // by Font handle index
    std::unique_ptr<FontAtlas> defaultAtlas;
    bool defaultFailed = false;
};

const uint32_t kSingles[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                             0x2022, 0x2026, 0x20AC, 0x2122, 0xFFFD};
}  // namespace

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Build(std::vector<uint8_t> ttf, std::string& error) {
    auto info = std::make_unique<Info>();
    const int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    if (ttf.empty() || offset < 0 || !stbtt_InitFont(&info->font, ttf.data(), offset)) {
        error = "not a TrueType/OpenType font";
        return false;
    }
    info->scale = stbtt_ScaleForPixelHeight(&info->font, kBakeSize);

    struct Range {
        int first, count;
    };
    const Range ranges[] = {{32, 95}, {160, 224}};
    const int singleCount = static_cast<int>(std::size(kSingles));
    std::vector<int> singles(std::begin(kSingles), std::end(kSingles));
    std::vector<stbtt_packedchar> packed0(95), packed1(224), packed2(singleCount);
    stbtt_pack_range pr[3] = {};
    pr[0].font_size = kBakeSize;
    pr[0].first_unicode_codepoint_in_range = ranges[0].first;
    pr[0].num_chars = ranges[0].count;
    pr[0].chardata_for_range = packed0.data();
    pr[1].font_size = kBakeSize;
    pr[1].first_unicode_codepoint_in_range = ranges[1].first;
    pr[1].num_chars = ranges[1].count;
    pr[1].chardata_for_range = packed1.data();
    pr[2].font_size = kBakeSize;
    pr[2].array_of_unicode_codepoints = singles.data();
    pr[2].num_chars = singleCount;
    pr[2].chardata_for_range = packed2.data();

    // Grow the atlas until everything fits.
    int w = 1024, h = 512;
    std::vector<uint8_t> coverage;
    bool ok = false;
    while (!ok && h <= 4096) {
        coverage.assign(static_cast<size_t>(w) * h, 0);
        stbtt_pack_context spc;
        if (!stbtt_PackBegin(&spc, coverage.data(), w, h, 0, 2, nullptr)) break;
        stbtt_PackSetOversampling(&spc, 2, 2);
        ok = stbtt_PackFontRanges(&spc, ttf.data(), 0, pr, 3) != 0;
        stbtt_PackEnd(&spc);
        if (!ok) h *= 2;
    }
    if (!ok) {
        error = "the glyphs do not fit a 1024 x 4096 atlas";
        return false;
    }

    glyphs_.clear();
    auto add = [&](uint32_t cp, const stbtt_packedchar& pc) {
        if (pc.x1 <= pc.x0 && pc.xadvance == 0.0f) return;  // glyph absent from the font
        Glyph g;
        // Atlas rows are top first; our uv has v = 0 at the bottom of the image.
        g.u0 = pc.x0 / static_cast<float>(w);
        g.u1 = pc.x1 / static_cast<float>(w);
        g.v0 = 1.0f - pc.y1 / static_cast<float>(h);
        g.v1 = 1.0f - pc.y0 / static_cast<float>(h);
        g.x0 = pc.xoff;
        g.x1 = pc.xoff2;
        g.y0 = -pc.yoff2;  // stb's y grows downwards from the baseline
        g.y1 = -pc.yoff;
        g.advance = pc.xadvance;
        g.index = stbtt_FindGlyphIndex(&info->font, static_cast<int>(cp));
        if (g.index == 0 && cp != 0xFFFD) return;                   // missing: falls back to '?'
        if (stbtt_IsGlyphEmpty(&info->font, g.index)) g.x1 = g.x0;  // spaces draw no quad
        glyphs_[cp] = g;
    };
    for (int i = 0; i < ranges[0].count; ++i) add(ranges[0].first + i, packed0[i]);
    for (int i = 0; i < ranges[1].count; ++i) add(ranges[1].first + i, packed1[i]);
    for (int i = 0; i < singleCount; ++i) add(kSingles[i], packed2[i]);

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info->font, &ascent, &descent, &gap);
    ascent_ = ascent * info->scale;
    descent_ = descent * info->scale;
    lineGap_ = gap * info->scale;

    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = coverage[i];
    }
    texture_ = std::make_unique<Texture>(w, h, std::move(rgba));
    texture_->filter = TextureFilter::Trilinear;
    ttf_ = std::move(ttf);
    // stbtt_fontinfo points into the bytes: re-initialise on the moved buffer.
    stbtt_InitFont(&info->font, ttf_.data(), offset);
    info_ = std::move(info);
    return true;
}

FontAtlas* FontAtlas::Default(engine::Engine& engine) {
    AtlasStorage& s = engine.Storage<AtlasStorage>();
    if (s.defaultAtlas) return s.defaultAtlas.get();
    if (s.defaultFailed) return nullptr;
    std::ifstream in(kDefaultFontPath, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto atlas = std::make_unique<FontAtlas>();
    std::string error = in ? "" : "cannot read the file";
    if (bytes.empty() || !atlas->Build(std::move(bytes), error)) {
        Log::Error(
            fmt::format("FontAtlas: default font {}: {}; texts are not drawn (install fonts-dejavu-core)",
                        kDefaultFontPath, error));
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
    return ascent_ * size / kBakeSize;
}
float FontAtlas::Descent(float size) const {
    return descent_ * size / kBakeSize;
}
float FontAtlas::LineHeight(float size) const {
    return (ascent_ - descent_ + lineGap_) * size / kBakeSize;
}

bool FontAtlas::HasGlyph(uint32_t codepoint) const {
    return glyphs_.count(codepoint) != 0;
}

const FontAtlas::Glyph* FontAtlas::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find('?');
    return it != glyphs_.end() ? &it->second : nullptr;
}

float FontAtlas::Kerning(const Glyph& a, const Glyph& b) const {
    if (!info_) return 0.0f;
    return stbtt_GetGlyphKernAdvance(&info_->font, a.index, b.index) * info_->scale;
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
    return WalkLine(text, [](const Glyph&, float) {}) * size / kBakeSize;
}

float FontAtlas::AddText(DrawList2D& list, std::string_view text, glm::vec2 origin, float size,
                         const Color& color) const {
    const float k = size / kBakeSize;
    const float width = WalkLine(text, [&](const Glyph& g, float pen) {
        if (g.x1 <= g.x0) return;  // blank glyph (space): advance only
        const glm::vec2 lo = origin + glm::vec2(pen + g.x0, g.y0) * k;
        const glm::vec2 hi = origin + glm::vec2(pen + g.x1, g.y1) * k;
        list.AddQuad(lo, hi, color, texture_.get(), {g.u0, g.v0}, {g.u1, g.v1});
    });
    return width * k;
}

}  // namespace engine
