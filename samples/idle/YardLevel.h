#pragma once
// YardLevel: the root of an idle-sample level (a yard): the player walks it with the joystick,
// picks up money and pays it into the yard's deposit areas (the IdleLevelEndController's areas).
//
//   - Before its first frame the player is put on the level end's entry point. When the yard
//     loads with every area already complete: past the sample's last level (the level manager
//     plays a yard again) the areas start over for a new round; otherwise (the app was closed on
//     the win panel) the next run is won at once, so the player moves on.
//   - At the run start the camera of playCameraStatus follows the player and becomes the view.
//   - Once every area is at its last stage during a run, the run is won after winDelay seconds
//     (the last stage's visual shows first).
//   - After every movement (late update) the player is held inside the yard's rectangle
//     yardMin .. yardMax (world x and z), and out of every built plot (an area at its last
//     stage: its trigger box's ground footprint grown by plotMargin): a step into one keeps the
//     part of the move along its side, so the player slides round it. A player standing in a
//     plot as it is finished walks out freely.
//   - The follow camera (playCameraStatus) follows the player from the yard's first frame, so a
//     yard loaded after another is framed round its own player before the first tap.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "template/controllers/CameraStatus.h"
#include "template/managers/LevelRoot.h"

namespace engine {
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine
namespace TamberTemplate::Managers {
class GameController;
}
namespace ActionIdleMovement {
class IdleLevelEndController;
}

namespace Samples::Idle {

class YardLevel : public TamberTemplate::Managers::LevelRoot {
public:
    engine::Ref<engine::Transform> player;  // editor; the character walking the yard
    TamberTemplate::Controllers::CameraStatus playCameraStatus =
        TamberTemplate::Controllers::CameraStatus::VehicleCamera1;  // editor; the view during a run
    glm::vec2 yardMin{-8.0f, -11.0f};  // editor; lowest world (x, z) the player may reach
    glm::vec2 yardMax{8.0f, 11.0f};    // editor; highest world (x, z)
    float winDelay = 1.0f;             // editor; seconds between the last stage and the win
    float plotMargin = 0.45f;          // editor; how far the player keeps from a built plot's edge (its half width)

    // The deposit areas' controller of this yard (nullptr without one).
    ActionIdleMovement::IdleLevelEndController* LevelEnd() const;
    // True once every area of the yard is at its last stage.
    bool IsComplete() const;
    // `to` as the yard lets a player at `from` step there: out of every built plot.
    glm::vec3 KeptOutOfBuiltPlots(const glm::vec3& from, const glm::vec3& to) const;

    static void Describe(engine::TypeBuilder<YardLevel>& t);

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void HandleGameStarted();
    void StartOverWhenReplayed();

    engine::Ref<TamberTemplate::Managers::GameController> _gameController;
    engine::Ref<ActionIdleMovement::IdleLevelEndController> _levelEnd;
    glm::vec3 _lastPlayerPosition{0.0f};
    bool _haveLastPosition = false;
    float _completeFor = -1.0f;  // seconds the yard has been complete during this run; < 0: not yet
    bool _won = false;
};

}  // namespace Samples::Idle
