#include "engine/assets/Font.h"

#include <fmt/format.h>

#include "engine/core/FileBytes.h"
#include "engine/assets/FontFace.h"

namespace engine {

bool Font::LoadFromFile(const std::string& absolutePath, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadFileBytes(absolutePath, bytes, why)) {
        error = fmt::format("cannot read font file: {}", why);
        return false;
    }
    // Opened once here so a damaged file is refused at load, not when text is first drawn.
    FontFace face;
    if (!face.Open(bytes, why) || !face.SetPixelHeight(CHECK_PIXELS)) {
        error = fmt::format("'{}' is {}", absolutePath, why.empty() ? "a font with damaged metrics" : why);
        return false;
    }
    _familyName = face.FamilyName();
    _data = std::move(bytes);
    _filePath = absolutePath;
    return true;
}

}  // namespace engine
