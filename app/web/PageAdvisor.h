#pragma once
// PageAdvisor: tells a player outside the program — the browser test, driving the page with real
// touches — what the game shows and which gesture would play it on, in the page's CSS pixels
// (origin top-left). It reads the scene the way the automatic player does (YardPlanner,
// DropPlanner) and changes nothing.
//
// Advice() is one JSON object:
//   {"level": 0, "started": false, "phase": "start|vehicle|house|won|busy", "frames": 812,
//    "insets": [left, right, bottom, top],
//    "gesture": {"kind": "tap|swipe|drag|wait", "points": [[x, y], ...]}}
// "level" is the game's 0-based saved level; a tap has one point, a swipe and a drag two (from,
// to). "insets": the screen's safe-area insets as the engine has them, in CSS pixels. "wait": nothing to do until the game moves on (a cradle sliding, workers carrying, a
// camera blending, a product settling).
#include <string>

namespace engine {
class Engine;
}

namespace Nestwork::Web {

// The advice for the current frame of `engine`, whose canvas is cssWidth x cssHeight CSS pixels.
std::string Advice(engine::Engine& engine, double cssWidth, double cssHeight);

}  // namespace Nestwork::Web
