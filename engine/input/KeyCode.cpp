/*
 * Translates between key codes and their text names through one table, built on first use and then
 * searched from the front in both directions. Named keys are listed by hand; digits, letters and
 * function keys are generated from their first enumerator. Unknown input in either direction ends
 * up as None.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct NamedKey {
    KeyCode key;
    std::string name;
};

// The table is a const static, so it is built once and its strings stay put; the views returned by
// KeyCodeName point into them.
const std::vector<NamedKey>& KeyNames() {
    static const std::vector<NamedKey> names = [] {
        std::vector<NamedKey> n = {
            {KeyCode::None, "None"},
            {KeyCode::Backspace, "Backspace"},
            {KeyCode::Tab, "Tab"},
            {KeyCode::Return, "Return"},
            {KeyCode::Escape, "Escape"},
            {KeyCode::Space, "Space"},
            {KeyCode::Quote, "Quote"},
            {KeyCode::Comma, "Comma"},
            {KeyCode::Minus, "Minus"},
            {KeyCode::Period, "Period"},
            {KeyCode::Slash, "Slash"},
            {KeyCode::Semicolon, "Semicolon"},
            {KeyCode::Equals, "Equals"},
            {KeyCode::LeftBracket, "LeftBracket"},
            {KeyCode::Backslash, "Backslash"},
            {KeyCode::RightBracket, "RightBracket"},
            {KeyCode::BackQuote, "BackQuote"},
            {KeyCode::Delete, "Delete"},
            {KeyCode::UpArrow, "UpArrow"},
            {KeyCode::DownArrow, "DownArrow"},
            {KeyCode::RightArrow, "RightArrow"},
            {KeyCode::LeftArrow, "LeftArrow"},
            {KeyCode::Insert, "Insert"},
            {KeyCode::Home, "Home"},
            {KeyCode::End, "End"},
            {KeyCode::PageUp, "PageUp"},
            {KeyCode::PageDown, "PageDown"},
            {KeyCode::RightShift, "RightShift"},
            {KeyCode::LeftShift, "LeftShift"},
            {KeyCode::RightControl, "RightControl"},
            {KeyCode::LeftControl, "LeftControl"},
            {KeyCode::RightAlt, "RightAlt"},
            {KeyCode::LeftAlt, "LeftAlt"},
            {KeyCode::Mouse0, "Mouse0"},
            {KeyCode::Mouse1, "Mouse1"},
            {KeyCode::Mouse2, "Mouse2"},
        };
        // The three loops need consecutive enumerators: i = 3 gives 48 + 3 = 51, named "Alpha3".
        for (int i = 0; i <= 9; ++i)
            n.push_back(
                {static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), "Alpha" + std::to_string(i)});
        // Codes follow lower-case ASCII but names are upper-case: i = 2 gives code 99 with the
        // name "C".
        for (int i = 0; i < 26; ++i)
            n.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i),
                         std::string(1, static_cast<char>('A' + i))});
        // Names count from one, values from F1: i = 11 gives 293, "F12".
        for (int i = 0; i < 12; ++i)
            n.push_back(
                {static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), "F" + std::to_string(i + 1)});
        return n;
    }();
    return names;
}

}  // namespace

// A caller cannot tell an unknown value from KeyCode::None by the result, since both give "None".
std::string_view KeyCodeName(KeyCode key) {
    for (const NamedKey& k : KeyNames())
        if (k.key == key) return k.name;
    return "None";
}

// The comparison is case-sensitive: "A" gives 97, while "a" gives KeyCode::None.
KeyCode KeyCodeFromName(std::string_view name) {
    for (const NamedKey& k : KeyNames())
        if (k.name == name) return k.key;
    return KeyCode::None;
}

}  // namespace engine
