/*
 * Converts eases to and from their data file names; both directions read one table.
 */
#include "engine/tween/Ease.h"

#include <cctype>

namespace engine {
namespace {

// Entry i names the enumerator of value i, so a new curve needs its name at the same position; too
// short a list would end in null pointers.
constexpr const char* EASE_NAMES[EASE_COUNT] = {
    "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce",
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

const char* EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    // A value outside the enum reads as "Linear", matching the fallback of EaseValue.
    return i >= 0 && i < EASE_COUNT ? EASE_NAMES[i] : "Linear";
}

bool EaseFromName(std::string_view name, Ease& out) {
    for (int i = 0; i < EASE_COUNT; ++i) {
        if (EqualsIgnoringCase(name, EASE_NAMES[i])) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

}  // namespace engine
