#pragma once
// WindowPlacement: the size and position of a desktop window, kept in a small JSON file between
// runs so that the window opens where the player left it.
//
//     {"x": 120, "y": 40, "width": 540, "height": 960}
//
// Sizes and positions are in screen points (SDL's window coordinates). A file that is missing,
// unreadable, not this shape, or holds a size outside MIN_SIZE .. MAX_SIZE is not used: Load
// says why and the window opens at its default size, centred.
#include <string>

namespace engine::platform {

struct WindowPlacement {
    static constexpr int MIN_SIZE = 120;    // points; smaller windows are not restored
    static constexpr int MAX_SIZE = 16384;  // points
    static constexpr int MAX_OFFSET = 1 << 20;

    int x = 0, y = 0;  // top-left corner, points
    int width = 540, height = 960;

    // Reads a placement from the file; false with a message (and `out` unchanged) when the
    // file is missing or unusable.
    static bool Load(const std::string& path, WindowPlacement& out, std::string& error);
    // This placement fitted into a display's usable area (points; the screen less its panels):
    // no larger than the area (a 16384 x 16384 window saved once is not opened again at that
    // size) and moved, when needed, so that it lies inside it.
    WindowPlacement ClampedTo(int areaX, int areaY, int areaWidth, int areaHeight) const;
    // Writes this placement to the file (its folder must exist), sizes and offsets clamped to
    // what Load accepts; false with a message.
    bool Save(const std::string& path, std::string& error) const;
};

}  // namespace engine::platform
