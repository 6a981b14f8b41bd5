// CameraRatioAligner: the offsets follow a fraction of the target's travel during runs; a
// camera that follows one object and looks at another removes the aligner.
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "support/GameTestFixture.h"
#include "template/controllers/CameraRatioAligner.h"
#include "template/managers/GameController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Controllers::CameraRatioAligner;
using TamberTemplate::Managers::GameController;

// Checks how a CameraRatioAligner rewrites the x offsets of a virtual camera during a run, and
// that it removes itself when the camera's two targets differ. SetUp builds a game controller that
// waits for StartGame, a target at x 1 and a camera whose two offsets start with different x
// values. Each test sets the camera's targets, then calls MakeAligner, then starts the run; the
// aligner needs its first frame before StartGame, or it would miss the event.
class CameraRatioAlignerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        _game = Make<GameController>("GameController", [](GameController& g) { g.autoStart = false; });
        _target = E().ActiveScene().CreateObject("target")->transform();
        _target->SetPosition({1, 0, 0});
        _camera = E().ActiveScene().CreateObject("vcam")->AddComponent<engine::VirtualCamera>();
        _camera->body.followOffset = {3, 4, -10};
        _camera->aim.trackedObjectOffset = {5, 1, 0};
    }
    CameraRatioAligner* MakeAligner(float ratio) {
        auto* aligner = _camera->gameObject()->AddComponent<CameraRatioAligner>();
        aligner->ratio = ratio;
        E().Step(1.0f / 60);  // Start: joins OnGameStarted
        return aligner;
    }
    GameController* _game = nullptr;
    engine::Transform* _target = nullptr;
    engine::VirtualCamera* _camera = nullptr;
};

TEST_F(CameraRatioAlignerTest, TheViewTravelsTheRatioOfTheTargetsTravel) {
    _camera->SetFollow(_target);
    _camera->SetLookAt(_target);
    CameraRatioAligner* aligner = MakeAligner(0.5f);
    _target->SetPosition({3, 0, 0});
    E().Step(1.0f / 60);  // no run yet: untouched
    EXPECT_EQ(_camera->body.followOffset.x, 3.0f);

    _game->StartGame();  // x at run start: 3
    EXPECT_EQ(aligner->aim.Get(), _target);
    _target->SetPosition({7, 0, 0});
    E().Step(1.0f / 60);
    // The target travelled 7 - 3 = 4 and at ratio 0.5 the view should travel 2, so the offset is 2
    // - 4 = -2. The starting values 3 and 5 do not enter into it: both x offsets end equal.
    EXPECT_FLOAT_EQ(_camera->body.followOffset.x, -2.0f);
    EXPECT_FLOAT_EQ(_camera->aim.trackedObjectOffset.x, -2.0f);
    EXPECT_EQ(_camera->body.followOffset.y, 4.0f);

    _game->WinGame();
    _target->SetPosition({11, 0, 0});
    E().Step(1.0f / 60);
    EXPECT_FLOAT_EQ(_camera->body.followOffset.x, -2.0f);  // only during runs
}

TEST_F(CameraRatioAlignerTest, DifferentFollowAndLookAtTargetsRemoveTheAligner) {
    _camera->SetFollow(_target);
    _camera->SetLookAt(E().ActiveScene().CreateObject("other")->transform());
    // A Ref turns false once the component is destroyed, where a raw pointer would dangle.
    engine::Ref<CameraRatioAligner> aligner(MakeAligner(0.0f));
    _game->StartGame();
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Camera follow and look at target must be equal"));
    _target->SetPosition({9, 0, 0});
    E().Step(1.0f / 60);
    EXPECT_FALSE(aligner);
    // Both offsets keep their SetUp values although the target moved to 9 during the run.
    EXPECT_EQ(_camera->body.followOffset.x, 3.0f);
    EXPECT_EQ(_camera->aim.trackedObjectOffset.x, 5.0f);
    _game->WinGame();
    _game->StartGame();  // the removed aligner is no longer called
}

}  // namespace
}  // namespace nestwork_test
