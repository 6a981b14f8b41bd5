#pragma once
// OutlineState: the verdict a product's outline shows.
namespace Nestwork {

enum class OutlineState {
    Default = 0,    // no verdict (the default colour is invisible)
    Correct = 1,    // resting in one of its rooms
    Incorrect = 2,  // resting anywhere else
};

}  // namespace Nestwork
