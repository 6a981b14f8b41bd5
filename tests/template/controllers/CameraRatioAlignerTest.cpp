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

class CameraRatioAlignerTest : public GameTest {
protected:
    // The base SetUp comes first because it creates the engine that holds these objects. The two x
    // offsets differ, 3 and 5, so the tests can tell whether each was kept or overwritten.
    void SetUp() override {
        GameTest::SetUp();
        game_ = Make<GameController>("GameController", [](GameController& g) { g.autoStart = false; });
        target_ = E().ActiveScene().CreateObject("target")->transform();
        target_->SetPosition({1, 0, 0});
        camera_ = E().ActiveScene().CreateObject("vcam")->AddComponent<engine::VirtualCamera>();
        camera_->body.followOffset = {3, 4, -10};
        camera_->aim.trackedObjectOffset = {5, 1, 0};
    }
    CameraRatioAligner* MakeAligner(float ratio) {
        auto* aligner = camera_->gameObject()->AddComponent<CameraRatioAligner>();
        aligner->ratio = ratio;
        // Without this frame the aligner would miss a StartGame that follows directly.
        E().Step(1.0f / 60);  // Start: joins OnGameStarted
        return aligner;
    }
    GameController* game_ = nullptr;
    engine::Transform* target_ = nullptr;
    engine::VirtualCamera* camera_ = nullptr;
};

TEST_F(CameraRatioAlignerTest, TheViewTravelsTheRatioOfTheTargetsTravel) {
    camera_->SetFollow(target_);
    camera_->SetLookAt(target_);
    CameraRatioAligner* aligner = MakeAligner(0.5f);
    target_->SetPosition({3, 0, 0});
    E().Step(1.0f / 60);  // no run yet: untouched
    EXPECT_EQ(camera_->body.followOffset.x, 3.0f);

    game_->StartGame();  // x at run start: 3
    EXPECT_EQ(aligner->aim.Get(), target_);
    target_->SetPosition({7, 0, 0});
    E().Step(1.0f / 60);
    // The target went from 3 to 7, a travel of 4, and at ratio 0.5 the view may move only 2, so
    // the offset is 2 - 4 = -2. Both offsets end at -2 although they began at 3 and 5: the value
    // replaces the configured x and is not added to it.
    EXPECT_FLOAT_EQ(camera_->body.followOffset.x, -2.0f);
    EXPECT_FLOAT_EQ(camera_->aim.trackedObjectOffset.x, -2.0f);
    EXPECT_EQ(camera_->body.followOffset.y, 4.0f);

    game_->WinGame();
    target_->SetPosition({11, 0, 0});
    E().Step(1.0f / 60);
    // Had the aligner gone on after the win, the travel of 11 - 3 = 8 would have made this -4.
    EXPECT_FLOAT_EQ(camera_->body.followOffset.x, -2.0f);  // only during runs
}

TEST_F(CameraRatioAlignerTest, DifferentFollowAndLookAtTargetsRemoveTheAligner) {
    camera_->SetFollow(target_);
    camera_->SetLookAt(E().ActiveScene().CreateObject("other")->transform());
    // A Ref tests false once its component is destroyed, where a plain pointer would dangle. The
    // removal is checked after a further frame.
    engine::Ref<CameraRatioAligner> aligner(MakeAligner(0.0f));
    game_->StartGame();
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Camera follow and look at target must be equal"));
    target_->SetPosition({9, 0, 0});
    E().Step(1.0f / 60);
    EXPECT_FALSE(aligner);
    EXPECT_EQ(camera_->body.followOffset.x, 3.0f);
    EXPECT_EQ(camera_->aim.trackedObjectOffset.x, 5.0f);
    // Ending the run lets StartGame begin another, which would reach the aligner if it were still
    // subscribed.
    game_->WinGame();
    game_->StartGame();  // the removed aligner is no longer called
}

}  // namespace
}  // namespace nestwork_test
