#pragma once
// KeyCode: keyboard keys and mouse buttons as game code names them (Input::GetKey…).
//
// Printable keys have their lower-case ASCII value, which is also SDL's key code for them, so a
// platform layer maps most keys by value; the rest are mapped by name. Mouse0 … Mouse2 are the
// left, right and middle mouse buttons (GetKey(KeyCode::Mouse0) == GetMouseButton(0)).
#include <string_view>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace = 8, Tab = 9, Return = 13, Escape = 27, Space = 32,
    Quote = 39, Comma = 44, Minus = 45, Period = 46, Slash = 47,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Semicolon = 59, Equals = 61, LeftBracket = 91, Backslash = 92, RightBracket = 93, BackQuote = 96,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    UpArrow = 273, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    RightShift = 303, LeftShift, RightControl, LeftControl, RightAlt, LeftAlt,
    Mouse0 = 323, Mouse1, Mouse2,
};

// The key's name as written in data files ("LeftShift", "A", "Alpha1"); "None" for unknown values.
std::string_view KeyCodeName(KeyCode key);
// The key of a name (exact, as KeyCodeName writes it); KeyCode::None when unknown.
KeyCode KeyCodeFromName(std::string_view name);

}  // namespace engine
