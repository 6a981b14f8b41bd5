#pragma once
// FontAtlas: a TrueType/OpenType font baked once into a glyph texture (glyphs rendered by FreeType
// through FontFace, packed in rows), with the metrics to lay text out and the quads to draw it
// into a DrawList2D. The atlas is one byte a pixel (Alpha8). A damaged font is refused by Build; a damaged
// glyph is left out and draws as
// '?'. CPU only (works headless); the
// renderer uploads the atlas texture like any other.
//
// Baked glyphs: ASCII, Latin-1, Latin Extended-A and common punctuation (dashes, quotes,
// bullet, ellipsis, euro, trade mark); other characters draw as '?'. Glyphs are baked at
// BAKE_SIZE pixels and scaled to the requested size (bilinear). Sizes are pixels of line
// height as a font's "pixel height" (ascent - descent). Text is UTF-8; layout is one line.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Engine;
class Font;
class Texture;
class DrawList2D;

class FontAtlas {
public:
    static constexpr float BAKE_SIZE = 48.0f;
    static constexpr const char* DEFAULT_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Bakes the font from its file bytes; false with a message when the data is not a font.
    bool Build(std::vector<uint8_t> ttf, std::string& error);
    bool IsBuilt() const { return _texture != nullptr; }

    // The run's atlas of the default font (DejaVu Sans), built on first use; nullptr (logged
    // once) when the font file is missing. ForFont: the atlas of a Font asset (nullptr: default).
    static FontAtlas* Default(engine::Engine& engine);
    static FontAtlas* ForFont(engine::Engine& engine, const Font* font);

    // The atlas image (Alpha8: white, coverage in alpha); nullptr before Build. The renderer frees
    // its CPU copy once uploaded; Pixels() draws the glyphs again when asked.
    const Texture* AtlasTexture() const { return _texture.get(); }

    // Metrics at a size in pixels: ascent above the baseline (> 0), descent below it (< 0),
    // distance between baselines.
    float Ascent(float size) const;
    float Descent(float size) const;
    float LineHeight(float size) const;
    // Advance width of one line of text at size (stops at the first '\n').
    float MeasureWidth(std::string_view utf8, float size) const;
    bool HasGlyph(uint32_t codepoint) const;

    // Adds one line of text with its baseline starting at origin (list units, y up), tinted
    // by color. Returns the advance width.
    float AddText(DrawList2D& list, std::string_view utf8, glm::vec2 origin, float size,
                  const Color& color) const;

    // Decodes the next code point of UTF-8 text at i (advancing i); U+FFFD on bad bytes.
    static uint32_t NextCodepoint(std::string_view text, size_t& i);

private:
    struct Glyph {
        float u0, v0, u1, v1;  // atlas uv (v = 0 at the bottom)
        float x0, y0, x1, y1;  // quad at bake size relative to the pen, y up
        float advance;         // at bake size
        int index;             // glyph index for kerning
    };
    const Glyph* Find(uint32_t codepoint) const;
    float Kerning(const Glyph& a, const Glyph& b) const;
    // Walks the first line of text: visit(glyph, pen) for each glyph at its kerned pen position
    // (bake size); returns the line's advance width at bake size.
    template <class F>
    float WalkLine(std::string_view text, F&& visit) const;

    struct Info;
    std::unique_ptr<Info> _info;
    std::unordered_map<uint32_t, Glyph> _glyphs;
    std::unique_ptr<Texture> _texture;
    float _ascent = 0.0f, _descent = 0.0f, _lineGap = 0.0f;  // at bake size
    int64_t _tallied = 0;                                    // bytes counted as MemoryOwner::Fonts
    int64_t TableBytes() const;
};

}  // namespace engine
