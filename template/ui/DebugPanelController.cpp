/*
 * Lets a tester choose a level through a text label and jump to it, or reset the game. The
 * buttons' methods read the label through LabelValue, and write it through SetLabelNumber for
 * plain numbers or ShowLevel for 0-based indexes. Jumping and resetting first end a running game,
 * then act through the GameController taken in Start.
 */
#include "template/ui/DebugPanelController.h"

#include <charconv>
#include <climits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "template/managers/GameController.h"
#include "template/managers/LevelManager.h"

namespace TamberTemplate::UI {

void DebugPanelController::Describe(engine::TypeBuilder<DebugPanelController>& t) {
    t.Field("debugLevelLabel", &DebugPanelController::debugLevelLabel);
    t.Method("ResetGameData", &DebugPanelController::ResetGameData);
    t.Method("IncreaseDebugLevelField", &DebugPanelController::IncreaseDebugLevelField);
    t.Method("DecreaseDebugLevelField", &DebugPanelController::DecreaseDebugLevelField);
    t.Method("GoDebugLevelField", &DebugPanelController::GoDebugLevelField);
}

void DebugPanelController::Start() {
    _gameController = Managers::GameController::Request();
    _levelManager = Managers::LevelManager::Request();
    if (Managers::GameController* game = _gameController.Get()) ShowLevel(game->Level());
}

// The whole text must be consumed: "+7" gives 7, while "7a", "7 " and a lone "+" give none. A
// number too large for int also gives none, since from_chars reports it as an error.
std::optional<int> DebugPanelController::LabelValue() const {
    const engine::ui::Text* label = debugLevelLabel.Get();
    if (!label) return std::nullopt;
    const std::string& text = label->GetText();
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;  // from_chars takes only a minus sign
    int value = 0;
    auto [at, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || at != end || begin == end) return std::nullopt;
    return value;
}

// Takes an index, so 0 shows as 1. SetLabelNumber writes its number unchanged; mixing the two up
// shifts the level by one.
void DebugPanelController::ShowLevel(int levelIndex) {
    if (engine::ui::Text* label = debugLevelLabel.Get()) label->SetText(std::to_string(levelIndex + 1));
}

// Does nothing outside a run, so a reset or jump from the menu does not count as a win.
void DebugPanelController::EndRunAsWin() {
    Managers::GameController* game = _gameController.Get();
    if (game && game->IsGameStarted()) game->WinGame();
}

void DebugPanelController::ResetGameData() {
    // Comes before the wipe, so that anything the win saves is wiped too.
    EndRunAsWin();
    Managers::GameController* game = _gameController.Get();
    if (game) {
        game->ClearSaveData();
        // The values in memory follow the wiped save, so that the title, the money text and
        // the next level agree with the first level loaded now.
        if (game->Money() != 0) game->EarnMoney(-game->Money());
        game->SetLevel(0);
    } else if (Managers::LevelManager* levels = _levelManager.Get()) {
        levels->LoadLevel(0);
    }
    ShowLevel(0);
}

void DebugPanelController::IncreaseDebugLevelField() {
    // The bound keeps the addition from overflowing, which is undefined for a signed int; at
    // INT_MAX the label stays as it is.
    if (std::optional<int> n = LabelValue(); n && *n < INT_MAX) SetLabelNumber(*n + 1);
}

// Can step to 0 and below; GoDebugLevelField is what refuses those numbers.
void DebugPanelController::DecreaseDebugLevelField() {
    if (std::optional<int> n = LabelValue(); n && *n > INT_MIN) SetLabelNumber(*n - 1);
}

void DebugPanelController::SetLabelNumber(int number) {
    if (engine::ui::Text* label = debugLevelLabel.Get()) label->SetText(std::to_string(number));
}

void DebugPanelController::GoDebugLevelField() {
    // Read before the run is ended, so the win cannot alter the target. A label of 5 leads to
    // SetLevel(4).
    std::optional<int> n = LabelValue();
    if (!n) return;
    if (*n < 1) {
        engine::Log::Error(
            engine::Format("DebugPanelController: there is no level {}; levels start at 1 (step the label up "
                           "and jump again)",
                           *n));
        return;
    }
    EndRunAsWin();
    if (Managers::GameController* game = _gameController.Get()) game->SetLevel(*n - 1);
}

NESTWORK_REGISTER(r.Component<DebugPanelController>());

}  // namespace TamberTemplate::UI
