#pragma once
// ProgressBar: the in-game progress bar a game shows during a level (the house game's row of
// progress nodes, Nestwork::UINodeHolder, derives from it). The in-game screen clears it when the
// level is passed without knowing the game's class.
#include "engine/core/Component.h"

namespace TamberTemplate::UI {

class ProgressBar : public engine::Component {
public:
    // Removes every progress mark and hides the bar's continue button.
    virtual void ClearLayout() = 0;
};

}  // namespace TamberTemplate::UI
