#pragma once
// GameState: the two phases of a level of the house-building game.
namespace Nestwork {

enum class GameState {
    Vehicle = 0,  // sliding cradles into the vehicle; workers carry the boxes to the house
    House = 1,    // unboxing products and placing them in rooms
};

}  // namespace Nestwork
