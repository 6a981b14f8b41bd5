#include "engine/assets/Font.h"

#include <fmt/format.h>
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace engine {
namespace {

// stb_truetype trusts the bytes it is given: check that the header stb reads first, the table
// directory of the font at `offset` and every table it lists lie inside the file, so a
// truncated or damaged file is refused instead of read past its end.
bool TablesInside(const std::vector<uint8_t>& b, int offset) {
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(b[at]) << 8 | b[at + 1]; };
    auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
    if (offset < 0) return false;
    const size_t dir = static_cast<size_t>(offset) + 12;
    if (dir > b.size()) return false;
    const size_t tables = u16(static_cast<size_t>(offset) + 4);
    if (dir + tables * 16 > b.size()) return false;
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = dir + i * 16;
        if (static_cast<uint64_t>(u32(record + 8)) + u32(record + 12) > b.size()) return false;
    }
    return true;
}

}  // namespace

bool Font::LoadFromFile(const std::string& absolutePath, std::string& error) {
    std::ifstream in(absolutePath, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot open font file '{}'", absolutePath);
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 16 bytes: the collection header stb reads to find the first font.
    const int offset = bytes.size() < 16 ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    stbtt_fontinfo info;
    if (!TablesInside(bytes, offset) || !stbtt_InitFont(&info, bytes.data(), offset)) {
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
