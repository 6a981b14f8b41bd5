// The game's textured models as a player sees them, drawn offscreen: the TV shows its sunset the
// right way up (the sky above the hills). Skipped where no offscreen OpenGL (EGL) is available.
#include <optional>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/GltfModel.h"
#include "engine/assets/Instantiate.h"
#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/platform/Screenshot.h"
#include "support/GameTestFixture.h"

namespace nestwork_test {
namespace {

class ModelPictureTest : public GameTest {};

TEST_F(ModelPictureTest, TheTvShowsItsSunsetSkyAboveItsHills) {
    engine::platform::UseOffscreenVideoDriver();
    auto* model = dynamic_cast<engine::GltfModel*>(
        E().GetSystem<engine::AssetDatabase>().Load<engine::Template>("models/tv.gltf"));
    ASSERT_NE(model, nullptr);
    ASSERT_FALSE(model->Refused()) << model->Refusal();
    engine::Instantiate(*model);
    auto* go = E().ActiveScene().CreateObject("Main Camera");
    go->SetTag("MainCamera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f);
    // In front of the screen (the model faces +z), its centre 1.08 up.
    go->transform()->SetPosition({0, 1.08f, 1.4f});
    go->transform()->LookAt({0, 1.08f, 0});
    constexpr int W = 120, H = 90;
    engine::platform::Window window(E(), {.width = W, .height = H, .hidden = true, .audio = false, .placementFile = ""});
    if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window.Error();
    E().Step(1.0f / 60);
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(window.ReadPixels(w, h, rgba));
    ASSERT_EQ(w, W);
    // Points of the screen (0.78 high about y = 1.08) a tenth from its top and from its bottom,
    // on its middle column (clear of the sun).
    auto pixelAt = [&](float y) {
        const glm::vec3 s = camera->WorldToScreenPoint({0, y, 0});
        const int px = static_cast<int>(s.x), py = h - 1 - static_cast<int>(s.y);  // rows from the top
        const size_t i = (static_cast<size_t>(py) * w + px) * 4;
        return glm::ivec3(rgba[i], rgba[i + 1], rgba[i + 2]);
    };
    const glm::ivec3 top = pixelAt(1.08f + 0.39f * 0.8f), bottom = pixelAt(1.08f - 0.39f * 0.85f);
    EXPECT_GT(top.r, top.g + 40) << "the orange sky at the top: " << top.r << " " << top.g << " " << top.b;
    EXPECT_GT(bottom.g, bottom.r + 40) << "the green hills at the bottom: " << bottom.r << " " << bottom.g << " "
                                       << bottom.b;
}

}  // namespace
}  // namespace nestwork_test
