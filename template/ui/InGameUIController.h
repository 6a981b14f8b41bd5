#pragma once
// InGameUIController: the screen shown during a run (OnGameStarted shows it; OnGameWin and
// OnGameLost hide it). It holds the progress bar, whose continue button calls PassLevel. A run
// already in progress when the screen is initialised shows it at once.
#include "template/ui/UIElement.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::UI {

class InGameUIController : public UIElement {
public:
    // Base Initialize, then listens to the GameController field (OnGameStarted shows, OnGameLost
    // and OnGameWin hide), then shows the screen if a run is in progress.
    void Initialize() override;
    // Clears the progress bar (UINodeHolder::ClearLayout), then wins the run (WinGame). The
    // handler of the progress bar's continue button.
    void PassLevel();

    static void Describe(engine::TypeBuilder<InGameUIController>& t);
};

}  // namespace TamberTemplate::UI
