#pragma once
// DummyPlayerController: start, win, lose and load as parameterless methods for buttons bound in
// data, to try a level without its gameplay. The game controller and level manager are taken
// with Request() before the first frame; without them the methods do nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Managers {
class GameController;
class LevelManager;
}  // namespace TamberTemplate::Managers

namespace TamberTemplate::Controllers {

class DummyPlayerController : public engine::Component {
public:
    // GameController::StartGame().
    void StartGame();
    // GameController::WinGame(); then, in single-scene mode, earns the active level's price
    // (whether or not the win was accepted).
    void WinGame();
    // GameController::LostGame().
    void LostGame();
    // Outside a run: loads the game controller's current level.
    void LoadLevel();

    static void Describe(engine::TypeBuilder<DummyPlayerController>& t);

protected:
    void Start() override;

private:
    engine::Ref<Managers::GameController> _gameController;
    engine::Ref<Managers::LevelManager> _levelManager;
};

}  // namespace TamberTemplate::Controllers
