#pragma once
// DebugPanelController: a panel for testers. Its label shows a level number counted from 1, as
// the level title does (level index + 1), which the tester steps up and down, jumps to, or
// resets (wiping the saved progress and starting over at the first level). The label is the
// panel's only state: every operation parses it afresh as a decimal integer (optional sign,
// nothing else); a label that does not parse makes the step and jump operations do nothing. A
// reset or jump during a run ends the run as a win first. A jump to a number below 1 is refused
// with an error (before any run is ended).
//
// A reset leaves the game as a first launch would find it: the saved keys wiped, level index and
// money 0 in memory as well (so the level title, the money text and the next level agree with
// what is loaded), and the first level loaded through SetLevel(0).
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
    engine::Ref<engine::ui::Text> debugLevelLabel;  // editor; shows the chosen level number (index + 1)

    // Ends a run as a win, wipes the saved data, sets money and level index to 0 (loading the
    // first level), shows 1.
    void ResetGameData();
    // The label's number + 1 (nothing when it does not parse).
    void IncreaseDebugLevelField();
    // The label's number - 1, with no lower bound (nothing when it does not parse).
    void DecreaseDebugLevelField();
    // Ends a run as a win, then SetLevel(the label's number - 1) (nothing when it does not parse).
    void GoDebugLevelField();

    // The label's text as an integer (a level number, index + 1), or none.
    std::optional<int> LabelValue() const;

    static void Describe(engine::TypeBuilder<DebugPanelController>& t);

protected:
    void Start() override;

private:
    // Shows the level of this 0-based index (as index + 1).
    void ShowLevel(int levelIndex);
    void EndRunAsWin();
    void SetLabelNumber(int number);

    engine::Ref<Managers::GameController> _gameController;
    engine::Ref<Managers::LevelManager> _levelManager;
};

}  // namespace TamberTemplate::UI
