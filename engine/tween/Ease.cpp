/*
 * Converts eases to the names used in data files and back through one table indexed by the enum's
 * value, so the table must keep the enum's order.
 */
#include "engine/tween/Ease.h"

#include <cctype>

namespace engine {
namespace {

constexpr const char* kEaseNames[kEaseCount] = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, hence the casts to unsigned char.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

const char* EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    // A value outside the enum, such as 31, reads as Linear and not past the table.
    return i >= 0 && i < kEaseCount ? kEaseNames[i] : "Linear";
}

bool EaseFromName(std::string_view name, Ease& out) {
    for (int i = 0; i < kEaseCount; ++i) {
        if (EqualsIgnoringCase(name, kEaseNames[i])) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine
