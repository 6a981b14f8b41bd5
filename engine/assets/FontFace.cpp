#include "engine/assets/FontFace.h"

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Largest pixel size a face is set to: beyond this a "pixel height" request comes from metrics
// that are damaged (an ascent of one font unit in an em of thousands), not from a real font.
constexpr float MAX_PIXELS_PER_EM = 4096.0f;

FT_Face Face(void* face) {
    return static_cast<FT_Face>(face);
}

// Only TrueType and OpenType files (and collections of them) are fonts here: FreeType reads many
// more formats, each a decoder that the game never needs and a damaged file could reach. The
// first font's table directory, and every table it lists, must lie inside the file: FreeType
// would read a truncated file as far as it goes, and a truncated font is a damaged download.
bool IsWholeSfnt(const std::vector<uint8_t>& b, std::string& error) {
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(b[at]) << 8 | b[at + 1]; };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    if (b.size() < 12) {
        error = "not a TrueType or OpenType font (too short)";
        return false;
    }
    uint64_t offset = 0;
    const uint32_t tag = u32(0);
    if (tag == 0x74746366u) {  // 'ttcf': a collection; its first font's directory
        if (b.size() < 16) {
            error = "not a TrueType or OpenType font (a cut collection header)";
            return false;
        }
        offset = u32(12);
    } else if (tag != 0x00010000u && tag != 0x4F54544Fu && tag != 0x74727565u) {  // 1.0, 'OTTO', 'true'
        error = "not a TrueType or OpenType font";
        return false;
    }
    if (offset + 12 > b.size()) {
        error = "not a TrueType or OpenType font (the table directory is past the end)";
        return false;
    }
    const uint64_t tables = u16(static_cast<size_t>(offset) + 4);
    const uint64_t records = offset + 12;
    if (records + tables * 16 > b.size()) {
        error = "not a TrueType or OpenType font (the table directory is cut short)";
        return false;
    }
    for (uint64_t i = 0; i < tables; ++i) {
        const size_t r = static_cast<size_t>(records + i * 16);
        if (uint64_t(u32(r + 8)) + u32(r + 12) > b.size()) {
            error = "not a TrueType or OpenType font (a table runs past the end: the file is cut short)";
            return false;
        }
    }
    return true;
}

}  // namespace

struct FontFace::Library {
    FT_Library handle = nullptr;
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
};

FontFace::FontFace() = default;

FontFace::~FontFace() {
    Close();
}

void FontFace::Close() {
    if (_face) FT_Done_Face(Face(_face));
    _face = nullptr;
    _library.reset();
    _bytes.clear();
    _scale = 0.0f;
}

bool FontFace::Open(std::vector<uint8_t> bytes, std::string& error) {
    Close();
    auto library = std::make_unique<Library>();
    if (FT_Init_FreeType(&library->handle) != 0) {
        library->handle = nullptr;
        error = "FreeType could not start (out of memory)";
        return false;
    }
    if (!IsWholeSfnt(bytes, error)) return false;
    _bytes = std::move(bytes);
    FT_Face face = nullptr;
    const FT_Error opened =
        FT_New_Memory_Face(library->handle, _bytes.data(), static_cast<FT_Long>(_bytes.size()), 0, &face);
    if (opened != 0 || !face) {
        const char* why = FT_Error_String(opened);
        error = fmt::format("not a TrueType or OpenType font ({})", why ? why : "unreadable");
        _bytes.clear();
        return false;
    }
    _library = std::move(library);
    _face = face;
    if (!FT_IS_SCALABLE(face) || face->num_glyphs <= 0 || face->units_per_EM == 0 ||
        face->ascender - face->descender <= 0) {
        error = "not a usable font (no scalable glyphs, or a damaged header)";
        Close();
        return false;
    }
    return true;
}

std::string FontFace::FamilyName() const {
    if (!_face || !Face(_face)->family_name) return {};
    return Face(_face)->family_name;
}

bool FontFace::SetPixelHeight(float pixels) {
    if (!_face || !(pixels > 0.0f)) return false;
    FT_Face face = Face(_face);
    const float units = static_cast<float>(face->ascender - face->descender);
    const float perEm = pixels * static_cast<float>(face->units_per_EM) / units;
    if (!(perEm >= 1.0f && perEm <= MAX_PIXELS_PER_EM)) return false;
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(perEm * 64.0f)), 72, 72) != 0)
        return false;
    _scale = pixels / units;
    return true;
}

FontFace::Metrics FontFace::VerticalMetrics() const {
    Metrics m;
    if (!_face) return m;
    FT_Face face = Face(_face);
    m.ascent = static_cast<float>(face->ascender) * _scale;
    m.descent = static_cast<float>(face->descender) * _scale;
    m.lineGap =
        std::max(0.0f, static_cast<float>(face->height - (face->ascender - face->descender)) * _scale);
    return m;
}

uint32_t FontFace::GlyphIndex(uint32_t codepoint) const {
    return _face ? FT_Get_Char_Index(Face(_face), codepoint) : 0;
}

bool FontFace::Render(uint32_t glyphIndex, int maxSide, GlyphImage& out) const {
    if (!_face || _scale <= 0.0f) return false;
    FT_Face face = Face(_face);
    // Unhinted outlines: the atlas is scaled to every size, so hinting for one size only distorts.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // Check the outline's extent before rendering: a damaged glyph can claim a huge box.
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const int64_t limit = static_cast<int64_t>(maxSide) * 64;
    if (box.xMax - box.xMin > limit || box.yMax - box.yMin > limit || std::llabs(box.xMin) > 4 * limit ||
        std::llabs(box.yMin) > 4 * limit)
        return false;
    const float advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f;
    if (!std::isfinite(advance) || advance < 0.0f || advance > 4.0f * static_cast<float>(maxSide))
        return false;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.width > 0 &&
        (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < static_cast<int>(bitmap.width)))
        return false;
    if (bitmap.width > static_cast<unsigned>(maxSide) || bitmap.rows > static_cast<unsigned>(maxSide))
        return false;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = advance;
    out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
    if (out.width > 0)
        for (int y = 0; y < out.height; ++y)
            std::memcpy(&out.coverage[static_cast<size_t>(y) * out.width],
                        bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch, out.width);
    return true;
}

float FontFace::Kerning(uint32_t leftGlyph, uint32_t rightGlyph) const {
    if (!_face || !FT_HAS_KERNING(Face(_face))) return 0.0f;
    FT_Vector delta{};
    if (FT_Get_Kerning(Face(_face), leftGlyph, rightGlyph, FT_KERNING_UNFITTED, &delta) != 0) return 0.0f;
    return static_cast<float>(delta.x) / 64.0f;
}

}  // namespace engine
