#pragma once
// LevelText: a text controller that shows the level number (the 0-based index + 1) and follows
// the game controller's OnLevelChanged. Without a game controller it shows nothing.
#include "engine/core/Object.h"
#include "template/ui/TextController.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace TamberTemplate::Managers {
class GameController;
}

namespace TamberTemplate::UI {

class LevelText : public TextController {
public:
    static void Describe(engine::TypeBuilder<LevelText>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void LevelIsChanged(int level);

    engine::Ref<Managers::GameController> _gameController;
};

}  // namespace TamberTemplate::UI
