// FontFace for the browser build, through stb_truetype: FreeType has no build for the browser
// here. The browser build reads only the fonts packed into it at build time (the page cannot
// load a file from anywhere else), so stb_truetype, which is not made for damaged fonts, only
// ever sees fonts the desktop build has already read through FreeType. Same contract as the
// FreeType face (engine/assets/FontFace.h).
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/assets/FontFace.h"

namespace engine {

struct FontFace::Library {
    stbtt_fontinfo info{};
};

namespace {
constexpr float MAX_PIXELS_PER_EM = 2048.0f;
}

FontFace::FontFace() = default;
FontFace::~FontFace() {
    Close();
}

void FontFace::Close() {
    _library.reset();
    _face = nullptr;
    _scale = 0.0f;
}

bool FontFace::Open(std::vector<uint8_t> bytes, std::string& error) {
    Close();
    _bytes = std::move(bytes);
    auto library = std::make_unique<Library>();
    const int offset = stbtt_GetFontOffsetForIndex(_bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&library->info, _bytes.data(), offset)) {
        error = "not a TrueType or OpenType font";
        _bytes.clear();
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&library->info, &ascent, &descent, &gap);
    if (library->info.numGlyphs <= 0 || ascent - descent <= 0) {
        error = "not a usable font (no glyphs, or a damaged header)";
        _bytes.clear();
        return false;
    }
    _library = std::move(library);
    _face = &_library->info;
    return true;
}

std::string FontFace::FamilyName() const {
    if (!_face) return {};
    int length = 0;
    // Name id 1 (family), Microsoft platform, Unicode BMP, US English: UTF-16 big-endian.
    const char* name = stbtt_GetFontNameString(&_library->info, &length, 3, 1, 0x409, 1);
    std::string family;
    for (int k = 0; name && k + 1 < length; k += 2)
        if (name[k] == 0) family += name[k + 1];
    return family;
}

bool FontFace::SetPixelHeight(float pixels) {
    if (!_face || !(pixels > 0.0f)) return false;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_library->info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&_library->info, pixels);
    const float perEm = stbtt_ScaleForMappingEmToPixels(&_library->info, 1.0f) > 0
                            ? scale / stbtt_ScaleForMappingEmToPixels(&_library->info, 1.0f)
                            : 0.0f;
    if (!(perEm >= 1.0f && perEm <= MAX_PIXELS_PER_EM)) return false;
    _scale = scale;
    return true;
}

FontFace::Metrics FontFace::VerticalMetrics() const {
    Metrics m;
    if (!_face) return m;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_library->info, &ascent, &descent, &gap);
    m.ascent = static_cast<float>(ascent) * _scale;
    m.descent = static_cast<float>(descent) * _scale;
    m.lineGap = std::max(0.0f, static_cast<float>(gap) * _scale);
    return m;
}

uint32_t FontFace::GlyphIndex(uint32_t codepoint) const {
    return _face ? static_cast<uint32_t>(stbtt_FindGlyphIndex(&_library->info, static_cast<int>(codepoint)))
                 : 0;
}

bool FontFace::Render(uint32_t glyphIndex, int maxSide, GlyphImage& out) const {
    if (!_face || _scale <= 0.0f) return false;
    const stbtt_fontinfo& info = _library->info;
    const int glyph = static_cast<int>(glyphIndex);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, glyph, &advance, &bearing);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyph, _scale, _scale, &x0, &y0, &x1, &y1);
    if (x1 - x0 > maxSide || y1 - y0 > maxSide) return false;
    out.width = std::max(0, x1 - x0);
    out.height = std::max(0, y1 - y0);
    out.left = x0;
    out.top = -y0;  // stb's y runs down from the baseline
    out.advance = static_cast<float>(advance) * _scale;
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    if (out.width > 0 && out.height > 0 && !stbtt_IsGlyphEmpty(&info, glyph))
        stbtt_MakeGlyphBitmap(&info, out.coverage.data(), out.width, out.height, out.width, _scale, _scale,
                              glyph);
    return true;
}

float FontFace::Kerning(uint32_t leftGlyph, uint32_t rightGlyph) const {
    if (!_face) return 0.0f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_library->info, static_cast<int>(leftGlyph),
                                                        static_cast<int>(rightGlyph))) *
           _scale;
}

}  // namespace engine
