#pragma once
// PreferenceArrays: saves an array of strings as one string of the preferences store, in a form
// that reads back across versions of the game:
//
//   1. a header of n + 1 bytes: byte 0 = 3 (the kind code of a string array), bytes 1..n = the
//      length of each string in UTF-16 code units (0 to 255), in array order;
//   2. that header in standard Base64, padded with "=";
//   3. the character "|";
//   4. all strings joined with no separator.
//
// ["ab", "c"] is saved as "AwIB|abc", an empty array as "Aw==|". Strings are UTF-8 in memory;
// their lengths are counted in UTF-16 code units (a character outside the basic plane counts 2).
//
// Reading never fails loudly: an absent key gives the empty array (or the default) silently; a
// value that cannot be read (no "|" at index 4 or later, a header that is not Base64 or whose
// kind is not 3, a length running past the text, text that is not UTF-8) logs one error naming
// the key and gives the empty array. The saved value itself is left as it is. Main thread only;
// uses the current engine's preferences store.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TamberTemplate::Store {

class PreferenceArrays {
public:
    // The kind code of a string array (byte 0 of the header).
    static constexpr unsigned char STRING_ARRAY_KIND = 3;
    // The longest string that can be saved, in UTF-16 code units.
    static constexpr int MAX_STRING_LENGTH = 255;

    // What a read found under a key.
    enum class ReadState { Absent, Valid, Corrupt };

    // Saves `array` under `key`. A missing entry logs "Can't save null entries in the string
    // array when setting <key>", an entry longer than 255 UTF-16 code units "Strings cannot be
    // longer than 255 characters when setting <key>" (text that is not UTF-8 is refused likewise);
    // in these cases nothing is written. False also when the preferences store fails to write.
    static bool SetStringArray(const std::string& key, const std::vector<std::optional<std::string>>& array);
    static bool SetStringArray(const std::string& key, const std::vector<std::string>& array);

    // The array under `key`: empty when absent (no message) or unreadable (error, see above).
    static std::vector<std::string> GetStringArray(const std::string& key);
    // As above, but an absent key gives `defaultSize` copies of `defaultValue`.
    static std::vector<std::string> GetStringArray(const std::string& key, const std::string& defaultValue,
                                                   int defaultSize);
    // Reads `key` into `out` (empty unless Valid) and tells which case it was; logs like
    // GetStringArray.
    static ReadState ReadStringArray(const std::string& key, std::vector<std::string>& out);

    // How a saved value decodes.
    enum class DecodeResult { Ok, Corrupt, NotStringArray };
    // The saved form of an array whose entries are valid (UTF-8, at most 255 UTF-16 code units),
    // and the reading of a saved value (`out` is empty unless Ok). Pure: for tests and tools that
    // look at saved values without a preferences store.
    static std::string Encode(const std::vector<std::string>& array);
    static DecodeResult Decode(std::string_view saved, std::vector<std::string>& out);

    // Length of UTF-8 text in UTF-16 code units; nullopt when it is not valid UTF-8.
    static std::optional<size_t> Utf16Length(std::string_view utf8);
};

}  // namespace TamberTemplate::Store
