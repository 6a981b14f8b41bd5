#pragma once
// DesktopShortcuts: the keys a desktop window answers itself, before the game sees them.
//
// Escape, or Ctrl+Q, quits like closing the window (Window::PollEvents sets
// Application().quitRequested); Escape first goes to the open panels (BackNavigation) and quits
// only when none took it. The keys still reach the game's input as well.
#include "engine/input/KeyCode.h"

namespace engine::platform {

struct DesktopShortcuts {
    // True when this key going down (with a Control key held or not) asks to quit.
    static bool IsQuit(KeyCode key, bool controlHeld) {
        return key == KeyCode::Escape || (controlHeld && key == KeyCode::Q);
    }
};

}  // namespace engine::platform
