/*
 * Turns a text anchor into its name by using the enum value as a table index; values outside 0 to
 * 8 give "UpperLeft".
 */
#include "engine/ui/TextAnchor.h"

namespace engine {

const char* TextAnchorName(TextAnchor a) {
    static const char* const NAMES[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                         "MiddleLeft", "MiddleCenter", "MiddleRight",
                                         "LowerLeft",  "LowerCenter",  "LowerRight"};
    const int i = static_cast<int>(a);
    return i >= 0 && i < 9 ? NAMES[i] : "UpperLeft";
}

}  // namespace engine
