#pragma once
// Font: a TrueType/OpenType font file's bytes and the default pixel size of text set in it (data
// only; the text renderer bakes glyph atlases from it). The file is checked through FreeType
// (FontFace) when it loads, so a damaged font is refused with a message here.
//
// Loaded from a .ttf/.otf file under assets/ (size 32), or from a *.font.json file:
//     { "file": "fonts/Title.ttf", "size": 48 }
//     { "systemFile": "dejavu/DejaVuSans.ttf", "size": 32 }     (under /usr/share/fonts/truetype)
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class Font : public Asset {
public:
    Font() = default;

    // The font file's bytes (TrueType/OpenType).
    const std::vector<uint8_t>& Data() const { return _data; }
    // Default text size in pixels.
    int Size() const { return _size; }
    void SetSize(int pixels) { _size = pixels; }
    // Absolute path of the font file.
    const std::string& FilePath() const { return _filePath; }
    // Family name read from the font's name table, when present.
    const std::string& FamilyName() const { return _familyName; }

    // Reads and checks a font file; false with a message (font unchanged) when it is not a font.
    bool LoadFromFile(const std::string& absolutePath, std::string& error);

private:
    static constexpr float CHECK_PIXELS = 48.0f;  // a size the loader sets to check the metrics

    std::vector<uint8_t> _data;
    int _size = 32;
    std::string _filePath;
    std::string _familyName;
};

}  // namespace engine
