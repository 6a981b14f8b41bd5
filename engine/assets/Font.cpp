#include "engine/assets/Font.h"

#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

#include <fmt/format.h>

namespace engine {

bool Font::LoadFromFile(const std::string& absolutePath, std::string& error) {
    std::ifstream in(absolutePath, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot open font file '{}'", absolutePath);
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    stbtt_fontinfo info;
    if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) {
        error = fmt::format("'{}' is not a TrueType or OpenType font", absolutePath);
        return false;
    }
    // Family name: name id 1, Unicode / Microsoft English (UTF-16BE), kept as ASCII.
    std::string family;
    int length = 0;
    if (const char* name = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MICROSOFT,
                                                   STBTT_MS_EID_UNICODE_BMP, STBTT_MS_LANG_ENGLISH, 1)) {
        for (int i = 1; i < length; i += 2) family.push_back(name[i]);
    }
    data_ = std::move(bytes);
    filePath_ = absolutePath;
    familyName_ = std::move(family);
    return true;
}

}  // namespace engine
