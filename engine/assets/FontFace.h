#pragma once
// FontFace: the first face of a TrueType/OpenType font file, read through FreeType, which is made
// for fonts from anywhere (it checks every table against the file and is fuzzed continuously
// upstream). Gives what a glyph atlas needs: metrics, glyph images and kerning at one pixel size.
//
//     engine::FontFace face;
//     if (face.Open(bytes, error) && face.SetPixelHeight(48)) face.Render(face.GlyphIndex('A'), 192, image);
//
// A damaged font is refused by Open with a message; a damaged glyph inside a good font (an
// outline that would draw thousands of pixels wide, a glyph that does not decode) is refused by
// Render alone, so the rest of the font still serves. CPU only; main thread (one FreeType
// library per face, so faces never share state).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontFace {
public:
    // Vertical metrics in pixels at the current size: ascent above the baseline (> 0), descent
    // below it (<= 0), the extra gap between lines (>= 0).
    struct Metrics {
        float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;
    };
    // One rendered glyph: coverage (0..255) rows top first, width x height; left and top place
    // it from the pen (pixels, y up to the top row); advance moves the pen (pixels, unhinted).
    struct GlyphImage {
        int width = 0, height = 0, left = 0, top = 0;
        float advance = 0.0f;
        std::vector<uint8_t> coverage;
    };

    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Opens the first face of the file's bytes (the face keeps them). False with a message (and
    // the face closed) when they are not a scalable font FreeType can read.
    bool Open(std::vector<uint8_t> bytes, std::string& error);
    bool IsOpen() const { return _face != nullptr; }
    // The family name ("DejaVu Sans"); empty when the font gives none or before Open.
    std::string FamilyName() const;

    // Sizes the face so that ascent - descent is `pixels` (the font's "pixel height"). False when
    // the font's metrics make no sensible size (damaged header) or before Open.
    bool SetPixelHeight(float pixels);
    Metrics VerticalMetrics() const;
    // The glyph of a code point; 0 (the font's "missing" glyph) when it has none.
    uint32_t GlyphIndex(uint32_t codepoint) const;
    // Renders a glyph at the current size into out. False when it does not decode or its image
    // would be more than maxSide pixels across or high.
    bool Render(uint32_t glyphIndex, int maxSide, GlyphImage& out) const;
    // Bytes of the font file the face keeps.
    size_t DataBytes() const { return _bytes.capacity(); }
    // Horizontal kerning between two glyphs in pixels at the current size (0 when none).
    float Kerning(uint32_t leftGlyph, uint32_t rightGlyph) const;

private:
    struct Library;
    void Close();

    std::vector<uint8_t> _bytes;
    std::unique_ptr<Library> _library;
    void* _face = nullptr;  // FT_Face
    float _scale = 0.0f;    // font units to pixels at the current size
};

}  // namespace engine
