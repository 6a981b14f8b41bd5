#pragma once
// SwipeDirections: the direction of motion of a TextSwipeController slide. Left comes in from
// the right edge or leaves over the left edge; Up comes in from below or leaves over the top.
namespace TamberTemplate::UI {

enum class SwipeDirections { Left = 0, Right = 1, Up = 2, Down = 3 };

}  // namespace TamberTemplate::UI
