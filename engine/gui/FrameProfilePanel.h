#pragma once
// FrameProfilePanel: the development overlay's table of the frame profile (Engine::Profile()):
// the frame time (running average and last frame) and the running average of each of the
// frame's twelve steps, in milliseconds, as overlay GUI labels.
//
// Drawn at the right edge below the top sixth of the screen (kept for the game's title, counters,
// progress bar and debug labels), as light text on a dark translucent panel; the panel is sized
// from the font size and never wider than the screen.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/FrameProfile.h"
#include "engine/ui/Rect.h"

namespace engine {

class GuiSystem;

class FrameProfilePanel {
public:
    static constexpr Color TEXT_COLOR{0.93f, 0.93f, 0.93f, 1.0f};
    static constexpr Color TITLE_COLOR{1.0f, 0.86f, 0.45f, 1.0f};
    static constexpr Color BACKGROUND{0.04f, 0.04f, 0.07f, 0.82f};

    // Records the panel for a screen of this size (pixels) into the GUI's current frame.
    static void Record(GuiSystem& gui, const FrameProfile& profile, int screenWidth, int screenHeight);
    // The panel's rectangle for a screen of this size (screen pixels, origin top-left).
    static Rect PanelRect(int screenWidth, int screenHeight);
    // "0.123 ms".
    static std::string Milliseconds(double seconds);
};

}  // namespace engine
