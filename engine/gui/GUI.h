#pragma once
// GUI: the immediate-mode overlay (debug labels and buttons drawn over everything).
//
// Call these from a component's OnGUI (frame step 10): every call is recorded into the current
// overlay frame of the engine's GuiSystem, which publishes the frame at the end of the overlay
// pass (GuiSystem::LastFrame()). Nothing persists between frames: a label shows in the frames
// in which it is called. Rectangles are screen pixels, origin at the top-left corner of the
// screen, y down. With a window, the renderer draws the published frame with Dear ImGui;
// headless nothing is drawn, but the recording is the same.
#include <string>

#include "engine/gui/GUIStyle.h"
#include "engine/ui/Rect.h"

namespace engine {

class GUI {
public:
    // A text label in `rect`.
    static void Label(const Rect& rect, const std::string& text, const GUIStyle& style = {});
    // A push button in `rect`; true in the overlay pass in which it was clicked (headless: only
    // when a click was injected through GuiSystem::InjectClick / InjectClickAt).
    static bool Button(const Rect& rect, const std::string& text, const GUIStyle& style = {});
};

}  // namespace engine
