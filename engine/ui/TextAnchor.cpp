/*
 * Looks up names by enum number, so the table must follow TextAnchor's order; numbers outside 0 to
 * 8 give "UpperLeft".
 */
#include "engine/ui/TextAnchor.h"

namespace engine {

const char* TextAnchorName(TextAnchor a) {
    static const char* const kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                         "MiddleLeft", "MiddleCenter", "MiddleRight",
                                         "LowerLeft",  "LowerCenter",  "LowerRight"};
    const int i = static_cast<int>(a);
    return i >= 0 && i < 9 ? kNames[i] : "UpperLeft";
}

}  // namespace engine
