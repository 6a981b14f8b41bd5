// The world around the house as a player sees it, at every screen shape: no view of the game
// shows the camera's clear colour (the ground covers every view that looks down, and where the
// horizon shows, the sky fills what is above it), and the props around the yard (trees, pines,
// bushes, the fence) cost one instanced draw per model however many copies stand. Pictures are
// drawn offscreen (support/ShapedRun.h) and kept as <build>/tests/world_pictures/<shape>_*.png;
// skipped where no offscreen OpenGL can be made.
#include <string>
#include <vector>

#include "engine/assets/SceneFiles.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"
#include "support/GameTestFixture.h"
#include "support/ShapedRun.h"
#include "template/controllers/CameraController.h"

namespace nestwork_test {
namespace {

using TamberTemplate::Controllers::CameraController;
using TamberTemplate::Controllers::CameraStatus;

const engine::Color CLEAR = engine::Color::FromBytes(255, 0, 255);  // a colour nothing in the game has

// Pixels of the picture within a small distance of the clear colour.
int ClearPixels(const Picture& p) {
    int n = 0;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4)
        n += std::abs(p.rgba[i] - 255) + p.rgba[i + 1] + std::abs(p.rgba[i + 2] - 255) < 40;
    return n;
}

class WorldPictureTest : public GameTest, public ::testing::WithParamInterface<ScreenShape> {
protected:
    engine::Camera* LoadMain() {
        std::string error;
        EXPECT_TRUE(engine::LoadStartScene(E(), "scenes/main.scene.json", error)) << error;
        engine::Camera* camera = engine::Camera::Main();
        if (camera) camera->backgroundColor = CLEAR;
        return camera;
    }
};

TEST_P(WorldPictureTest, NoViewOfTheGameShowsTheClearColour) {
    engine::Camera* camera = LoadMain();
    ASSERT_NE(camera, nullptr);
    auto* sky = camera->GetComponent<engine::Sky>();
    ASSERT_NE(sky, nullptr) << "the main camera has a sky";
    ShapedRun run(E(), GetParam(), "world_pictures");
    run.Frames(150);  // the level loaded, the curtain open
    auto* cameras = CameraController::Instance();
    ASSERT_NE(cameras, nullptr);
    const std::pair<CameraStatus, const char*> views[] = {{CameraStatus::StartCamera, "start"},
                                                          {CameraStatus::VehicleCamera1, "vehicle"},
                                                          {CameraStatus::HouseCamera1, "house"}};
    for (const auto& [status, name] : views) {
        cameras->CutToCameraStatus(status);
        run.Frames(2);
        // With the sky, and without it (the ground alone must then cover these downward views).
        for (bool withSky : {true, false}) {
            sky->SetEnabled(withSky);
            run.Shot(std::string("world_") + name + (withSky ? "" : "_no_sky"));
            if (!run.Draws()) GTEST_SKIP() << "no offscreen OpenGL here";
            EXPECT_EQ(ClearPixels(run.LastPicture()), 0)
                << GetParam().name << " " << name << (withSky ? "" : " without the sky")
                << ": the clear colour shows beyond the ground";
        }
        sky->SetEnabled(true);
    }
    // Looking level over the yard, the horizon is in the middle of the view: above it the sky
    // grows from its horizon colour to its top colour, and below it there is ground only.
    camera->GetComponent<engine::CameraBrain>()->SetEnabled(false);
    camera->transform()->SetPosition({0, 3, -30});
    camera->transform()->SetRotation(glm::quat(1, 0, 0, 0));
    E().ActiveScene().Find("Canvas")->SetActive(false);  // the start screen's buttons out of the way
    run.Shot("world_level");
    const Picture& p = run.LastPicture();
    EXPECT_EQ(ClearPixels(p), 0);
    const int x = p.width / 2;
    const uint8_t* top = p.At(x, 0);
    const uint8_t* high = p.At(x, p.height / 4);
    const uint8_t* justAbove = p.At(x, p.height / 2 - 3);
    EXPECT_GT(top[2] - top[0], high[2] - high[0]) << "the sky is bluer at the top than halfway up";
    EXPECT_GT(high[2] - high[0], justAbove[2] - justAbove[0]) << "and bluer halfway up than at the horizon";
    const uint8_t* ground = p.At(x, p.height * 7 / 8);
    EXPECT_GT(ground[1], ground[2] + 30) << "below the horizon: green ground, not sky";
}

TEST_P(WorldPictureTest, ThePropsAroundTheYardCostOneInstancedDrawPerModel) {
    engine::Camera* camera = LoadMain();
    ASSERT_NE(camera, nullptr);
    ShapedRun run(E(), GetParam(), "world_pictures");
    run.Frames(150);
    // High over the yard looking straight down: every prop in view.
    camera->GetComponent<engine::CameraBrain>()->SetEnabled(false);
    camera->transform()->SetPosition({0, 200, 22});
    camera->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    engine::GameObject* world = E().ActiveScene().Find("World");
    ASSERT_NE(world, nullptr);
    std::vector<engine::GameObject*> groups;
    int props = 0;
    for (const char* name : {"Trees", "Bushes", "Fence"}) {
        engine::Transform* group = world->transform()->Find(name);
        ASSERT_NE(group, nullptr) << name;
        groups.push_back(group->gameObject());
        props += group->ChildCount();
    }
    EXPECT_GE(props, 60) << "a yard full of props";
    run.Shot("world_props_above");
    if (!run.Draws()) GTEST_SKIP() << "no offscreen OpenGL here";
    const int withProps = run.LastDrawCalls();
    for (engine::GameObject* g : groups) g->SetActive(false);
    run.Shot("world_props_gone");
    const int withoutProps = run.LastDrawCalls();
    // Four models (tree, pine, bush, fence): four instanced draws for all the copies together.
    EXPECT_EQ(withProps - withoutProps, 4) << props << " props drawn in " << withProps - withoutProps << " calls";
}

INSTANTIATE_TEST_SUITE_P(Shapes, WorldPictureTest, ::testing::ValuesIn(SCREEN_SHAPES),
                         ShapeName());

}  // namespace
}  // namespace nestwork_test
