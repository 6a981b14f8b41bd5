#pragma once
// GameManager: the phases of a level. SetState(Vehicle) at every run start shows the vehicle
// view with the roof closed and no progress bar; SetState(House), once the last box has been
// carried in, shows the house view, lifts the roof, builds one progress node per cradle, turns
// the light's shadows off and reports "VEHICLE_TO_HOUSE". CheckHouseCompleted judges the house
// after every put-down or landing of a product and reports "HOUSE_COMPLETED_ONCE" the first time
// every node is complete in a run. It also holds the money collected during a level.
//
// The level is the level manager's ActiveLevelController; without one the level's parts of a
// phase change (camera, roof, progress bar) are skipped with a warning.
#include <vector>

#include "engine/core/Object.h"
#include "engine/events/Notification.h"
#include "engine/render/DirectionalLight.h"
#include "game/gameplay/GameState.h"
#include "template/managers/LevelMoneySource.h"
#include "template/managers/Singleton.h"

namespace engine {
template <class T>
class TypeBuilder;
}
namespace TamberTemplate::Managers {
class GameController;
}

namespace Nestwork {

class LevelController;
class ProductBox;

class GameManager
    : public TamberTemplate::Managers::Singleton<GameManager, TamberTemplate::Managers::LevelMoneySource> {
public:
    static constexpr const char* VEHICLE_TO_HOUSE = "VEHICLE_TO_HOUSE";
    static constexpr const char* HOUSE_COMPLETED_ONCE = "HOUSE_COMPLETED_ONCE";
    // Reported just before VEHICLE_TO_HOUSE: the yard's swipes and stumbles in this run
    // (parameters "swipes" and "stumbles", whole numbers as text).
    static constexpr const char* YARD_MOVES = "yard_moves";

    engine::Ref<engine::DirectionalLight> directionalLight;  // editor; the scene's main light

    // Money collected during the level (not saved).
    int LevelMoney() const override { return _levelMoney; }
    void SetLevelMoney(int value) override;

    // Enters a phase. Throws ArgumentOutOfRangeError("state", "Unknown game state") for a value
    // that is neither Vehicle nor House, and then changes nothing.
    void SetState(GameState state);
    GameState State() const { return _state; }
    // The carry into the house, still in the vehicle phase: the house view and the roof lifted
    // (as the camera leaves the yard), so the boxes are seen going in. SetState(House) then
    // changes neither again.
    void ShowCarry();
    // For each box in order: shaking, child of its boxPlacement at its origin, colliders on.
    void PlaceProductBoxes(const std::vector<engine::Ref<ProductBox>>& productBoxes);
    // Counts the grounded products of the level in a right room and fills the progress bar.
    void CheckHouseCompleted();
    bool IsHouseComplete() const { return _isHouseComplete; }
    bool IsHouseCompleteOnce() const { return _isHouseCompleteOnce; }
    // Counted for YARD_MOVES by the cradles: a swipe that set one moving, and a stumble.
    void NoteSwipe() { ++_swipes; }
    void NoteStumble() { ++_stumbles; }
    int Swipes() const { return _swipes; }
    int Stumbles() const { return _stumbles; }

    static void Describe(engine::TypeBuilder<GameManager>& t);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnGameWin();
    void OnRunStarted();
    LevelController* ActiveLevel() const;
    int LevelNumber() const;

    int _levelMoney = 0;
    engine::Ref<TamberTemplate::Managers::GameController> _gameController;
    engine::LightShadows _defaultDirectionalLightShadows = engine::LightShadows::Soft;
    GameState _state = GameState::Vehicle;
    bool _isHouseComplete = false;
    bool _isHouseCompleteOnce = false;
    int _swipes = 0;
    int _stumbles = 0;
};

}  // namespace Nestwork
