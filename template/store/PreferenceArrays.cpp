/*
 * Turns string arrays into a single text value and back, and moves that value through the engine's
 * preferences. Writing runs from SetStringArray, which checks the entries, to Encode, which puts
 * the lengths in a Base64 header. Reading runs from GetStringArray through ReadStringArray, which
 * logs failures and reports a state, to Decode. Both directions measure text with NextCodePoint,
 * so the lengths written cut the joined text at the same places when it is read.
 */
#include "template/store/PreferenceArrays.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace TamberTemplate::Store {

namespace {

// This character is neither in the Base64 alphabet nor the padding sign, so the first one found
// always ends the header, even when a saved string contains it too.
constexpr char SEPARATOR = '|';
// The header's Base64 text is at least one block long, so the separator is at index 4 or later.
constexpr size_t MIN_SEPARATOR_INDEX = 4;
// A character's position is its 6-bit value. Encoder and decoder both index this text, so changing
// the order would make saved headers unreadable.
constexpr std::string_view ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Standard Base64 with "=" padding (RFC 4648, section 4).
std::string Base64Encode(const std::vector<uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole blocks: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // Packs up to three bytes into 24 bits, with zeros for missing ones. Bytes 3, 2, 1 give
        // 0x030201, which splits into 0, 48, 8, 1 and so "AwIB".
        const uint32_t block = (uint32_t{bytes[i]} << 16) | (left > 1 ? uint32_t{bytes[i + 1]} << 8 : 0) |
                               (left > 2 ? uint32_t{bytes[i + 2]} : 0);
        out += ALPHABET[(block >> 18) & 63];
        out += ALPHABET[(block >> 12) & 63];
        out += left > 1 ? ALPHABET[(block >> 6) & 63] : '=';
        out += left > 2 ? ALPHABET[block & 63] : '=';
    }
    return out;
}

int Base64Value(char c) {
    const size_t at = ALPHABET.find(c);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Strict decoding: whole blocks of four, padding only at the very end, no stray bits.
bool Base64Decode(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    if (text.empty() || text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding counts only in the third or fourth place of the last block. Anywhere else
            // "=" goes on to Base64Value, which answers -1, and the text is refused.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return false;  // data after padding
            v[k] = Base64Value(c);
            if (v[k] < 0) return false;
        }
        const uint32_t block =
            (uint32_t(v[0]) << 18) | (uint32_t(v[1]) << 12) | (uint32_t(v[2]) << 6) | uint32_t(v[3]);
        out.push_back(static_cast<uint8_t>(block >> 16));
        // Each padding sign drops one byte. "Aw==" yields only the byte 3, while "Ax==" leaves
        // 0x1000 in the dropped bits and is refused below.
        if (padding < 2) out.push_back(static_cast<uint8_t>(block >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(block));
        // Bits dropped by the padding must be zero in the canonical form.
        if ((padding == 1 && (block & 0xFF) != 0) || (padding == 2 && (block & 0xFFFF) != 0)) return false;
    }
    return true;
}

// One UTF-8 sequence at `text[pos]`: its byte count and its UTF-16 code units (1 or 2); false
// when the bytes are not valid UTF-8 (overlong forms, surrogates and values above U+10FFFF too).
bool NextCodePoint(std::string_view text, size_t pos, size_t& bytes, int& units) {
    // The caller must keep pos inside the text, since the lead byte is read before any length
    // check.
    const auto b = [&](size_t k) { return static_cast<uint8_t>(text[pos + k]); };
    const uint8_t lead = b(0);
    uint32_t cp = 0;
    if (lead < 0x80) {
        bytes = 1;
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        bytes = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        bytes = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        bytes = 4;
        cp = lead & 0x07;
    } else {
        return false;
    }
    // Must come before the loop, which would otherwise read past the end when the text stops in
    // the middle of a sequence.
    if (pos + bytes > text.size()) return false;
    for (size_t k = 1; k < bytes; ++k) {
        if ((b(k) & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    // Indexed by byte count: the smallest value that needs that many bytes. The bytes C0 80 decode
    // to 0, below 0x80, and are refused as overlong.
    static constexpr uint32_t MINIMUM[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < MINIMUM[bytes] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    units = cp >= 0x10000 ? 2 : 1;
    return true;
}

}  // namespace

std::optional<size_t> PreferenceArrays::Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        size_t bytes = 0;
        int n = 0;
        if (!NextCodePoint(utf8, pos, bytes, n)) return std::nullopt;
        pos += bytes;
        units += static_cast<size_t>(n);
    }
    return units;
}

std::string PreferenceArrays::Encode(const std::vector<std::string>& array) {
    std::vector<uint8_t> header;
    header.reserve(array.size() + 1);
    header.push_back(STRING_ARRAY_KIND);
    size_t total = 0;
    for (const std::string& s : array) {
        // One byte holds each length, so a count of 256 would be stored as 0. Entries must be
        // checked before they get here, as SetStringArray does.
        header.push_back(static_cast<uint8_t>(Utf16Length(s).value_or(s.size())));
        total += s.size();
    }
    std::string saved = Base64Encode(header);
    saved.reserve(saved.size() + 1 + total);
    saved += SEPARATOR;
    for (const std::string& s : array) saved += s;
    return saved;
}

PreferenceArrays::DecodeResult PreferenceArrays::Decode(std::string_view saved,
                                                        std::vector<std::string>& out) {
    out.clear();
    const size_t separator = saved.find(SEPARATOR);
    if (separator == std::string_view::npos || separator < MIN_SEPARATOR_INDEX) return DecodeResult::Corrupt;
    std::vector<uint8_t> header;
    if (!Base64Decode(saved.substr(0, separator), header)) return DecodeResult::Corrupt;
    // Reading the first byte needs no size check: Base64Decode refuses empty text, and each block
    // it accepts gives at least one byte.
    if (header[0] != STRING_ARRAY_KIND) return DecodeResult::NotStringArray;

    const std::string_view text = saved.substr(separator + 1);
    // Strings are gathered here first, so a bad length halfway through leaves the output empty and
    // not partly filled.
    std::vector<std::string> strings;
    strings.reserve(header.size() - 1);
    size_t pos = 0;
    for (size_t i = 1; i < header.size(); ++i) {
        const size_t start = pos;
        int wanted = header[i];
        // Takes whole characters until the length is used up; a length of 0 gives an empty string
        // without reading the text. For "AwIB|abc" the lengths 2 and 1 move pos from 0 to 2 to 3,
        // giving "ab" and "c".
        while (wanted > 0) {
            size_t bytes = 0;
            int units = 0;
            // Past the end, text that is not UTF-8, or a cut through a surrogate pair.
            if (pos >= text.size() || !NextCodePoint(text, pos, bytes, units) || units > wanted)
                return DecodeResult::Corrupt;
            pos += bytes;
            wanted -= units;
        }
        strings.emplace_back(text.substr(start, pos - start));
    }
    // Text after the last string is ignored.
    out = std::move(strings);
    return DecodeResult::Ok;
}

bool PreferenceArrays::SetStringArray(const std::string& key,
                                      const std::vector<std::optional<std::string>>& array) {
    // The whole array is checked before the single write at the end, so one bad entry leaves the
    // value already saved under the key unchanged.
    std::vector<std::string> strings;
    strings.reserve(array.size());
    for (const std::optional<std::string>& entry : array) {
        if (!entry) {
            engine::Log::Error("Can't save null entries in the string array when setting " + key);
            return false;
        }
        const std::optional<size_t> length = Utf16Length(*entry);
        if (!length) {
            engine::Log::Error("Strings must be UTF-8 text when setting " + key);
            return false;
        }
        if (*length > static_cast<size_t>(MAX_STRING_LENGTH)) {
            engine::Log::Error("Strings cannot be longer than 255 characters when setting " + key);
            return false;
        }
        strings.push_back(*entry);
    }
    return engine::Engine::Current().Prefs().SetString(key, Encode(strings));
}

bool PreferenceArrays::SetStringArray(const std::string& key, const std::vector<std::string>& array) {
    // Naming the optional element type selects the overload above, so plain strings pass the same
    // UTF-8 and length checks.
    return SetStringArray(key, std::vector<std::optional<std::string>>(array.begin(), array.end()));
}

PreferenceArrays::ReadState PreferenceArrays::ReadStringArray(const std::string& key,
                                                              std::vector<std::string>& out) {
    out.clear();
    engine::Preferences& prefs = engine::Engine::Current().Prefs();
    // Asked first so that a missing key is told apart from an unreadable value and logs nothing.
    if (!prefs.HasKey(key)) return ReadState::Absent;
    // A value of another type reads as the empty text, which has no separator: corrupt.
    switch (Decode(prefs.GetString(key, ""), out)) {
        case DecodeResult::Ok:
            return ReadState::Valid;
        case DecodeResult::NotStringArray:
            engine::Log::Error(key + " is not a string array");
            return ReadState::Corrupt;
        case DecodeResult::Corrupt:
            break;
    }
    engine::Log::Error("Corrupt preference file for " + key);
    return ReadState::Corrupt;
}

std::vector<std::string> PreferenceArrays::GetStringArray(const std::string& key) {
    std::vector<std::string> out;
    // The state can be dropped because the array stays empty unless the read was valid.
    ReadStringArray(key, out);
    return out;
}

std::vector<std::string> PreferenceArrays::GetStringArray(const std::string& key,
                                                          const std::string& defaultValue, int defaultSize) {
    std::vector<std::string> out;
    // Only an absent key gets the default; an unreadable value returns the empty array. A negative
    // size is raised to 0 before the cast, which would otherwise turn -1 into a huge count.
    if (ReadStringArray(key, out) == ReadState::Absent)
        return std::vector<std::string>(static_cast<size_t>(std::max(defaultSize, 0)), defaultValue);
    return out;
}

}  // namespace TamberTemplate::Store
