#pragma once
// DebugPanelController: a panel for testers. Its label shows a 0-based level index, which the
// tester steps up and down, jumps to, or resets (wiping the saved progress and loading level 0).
// The label is the panel's only state: every operation parses it afresh as a decimal integer
// (optional sign, nothing else); a label that does not parse makes the step and jump operations
// do nothing. A reset or jump during a run ends the run as a win first. A jump to a negative
// index is refused with an error (before any run is ended).
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
namespace ui {
class Text;
}
}  // namespace engine
namespace TamberTemplate::Managers {
class GameController;
class LevelManager;
}  // namespace TamberTemplate::Managers

namespace TamberTemplate::UI {

class DebugPanelController : public engine::Component {
public:
    engine::Ref<engine::ui::Text> debugLevelLabel;  // editor; shows the chosen level index (0-based)

    // Ends a run as a win, wipes the saved data, loads level 0, shows 0.
    void ResetGameData();
    // The label's number + 1 (nothing when it does not parse).
    void IncreaseDebugLevelField();
    // The label's number - 1, with no lower bound (nothing when it does not parse).
    void DecreaseDebugLevelField();
    // Ends a run as a win, then SetLevel(the label's number) (nothing when it does not parse).
    void GoDebugLevelField();

    // The label's text as an integer, or none.
    std::optional<int> LabelValue() const;

    static void Describe(engine::TypeBuilder<DebugPanelController>& t);

protected:
    void Start() override;

private:
    void ShowLevel(int level);
    void EndRunAsWin();

    engine::Ref<Managers::GameController> _gameController;
    engine::Ref<Managers::LevelManager> _levelManager;
};

}  // namespace TamberTemplate::UI
