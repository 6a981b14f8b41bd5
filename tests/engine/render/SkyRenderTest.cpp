// The sky as a player sees it, drawn offscreen: a gradient from the horizon up, ground below the
// horizon wherever no mesh is, and a ground plane that fades into the horizon with no seam.
// Skipped where no offscreen OpenGL (EGL) is available; the colour rule itself is checked
// headless.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowOpening.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sky.h"

namespace {

constexpr int W = 64, H = 96;
const engine::Color CLEAR = engine::Color::FromBytes(255, 0, 255);  // nothing else is magenta

struct Rgb {
    int r, g, b;
    int DistanceTo(const engine::Color& c) const {
        return std::abs(r - static_cast<int>(std::lround(c.r * 255))) +
               std::abs(g - static_cast<int>(std::lround(c.g * 255))) +
               std::abs(b - static_cast<int>(std::lround(c.b * 255)));
    }
};

engine::Sky& Colours(engine::Sky& sky) {
    sky.topColor = engine::Color::FromBytes(20, 60, 200);
    sky.horizonColor = engine::Color::FromBytes(230, 230, 200);
    sky.groundColor = engine::Color::FromBytes(40, 140, 40);
    return sky;
}

TEST(SkyColour, StraightUpIsTheTopTheHorizonItsColourAndBelowItTheGround) {
    engine::Engine e;
    engine::Sky& sky = Colours(*e.ActiveScene().CreateObject("sky")->AddComponent<engine::Sky>());
    struct Case {
        glm::vec3 direction;
        engine::Color expected;
    };
    const Case cases[] = {
        {{0, 1, 0}, sky.topColor},       {{0, 5, 0}, sky.topColor},         // any length
        {{1, 0, 0}, sky.horizonColor},   {{0, 0, -3}, sky.horizonColor},    // level, any way round
        {{0, -1, 0}, sky.groundColor},   {{1, -1, 0}, sky.groundColor},     // well below
    };
    for (const Case& c : cases) {
        const engine::Color got = sky.ColorToward(c.direction);
        EXPECT_NEAR(got.r, c.expected.r, 1e-4f) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
        EXPECT_NEAR(got.g, c.expected.g, 1e-4f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-4f);
    }
    // Between, the sky deepens steadily from the horizon up (its red goes from 230 to 20).
    float previous = sky.ColorToward({1, 0, 0}).r;
    for (float e8 = 1; e8 <= 8; ++e8) {
        const float now = sky.ColorToward({1, e8 / 8.0f, 0}).r;
        EXPECT_LT(now, previous) << "elevation " << e8 / 8.0f;
        previous = now;
    }
    sky.fogStart = 10;
    sky.fogEnd = 50;
    EXPECT_EQ(sky.HazeAt(5), 0.0f);
    EXPECT_NEAR(sky.HazeAt(30), 0.5f, 1e-5f);
    EXPECT_EQ(sky.HazeAt(80), 1.0f);
    sky.fogEnd = 10;  // no haze at all
    EXPECT_EQ(sky.HazeAt(1000), 0.0f);
}

class SkyRenderTest : public ::testing::Test {
protected:
    void SetUp() override { engine::platform::UseOffscreenVideoDriver(); }

    // A camera 2 units up looking level along +z over magenta, with a Sky when `withSky`.
    engine::Camera& CameraLookingLevel(bool withSky) {
        auto* go = e.ActiveScene().CreateObject("Main Camera");
        go->SetTag("MainCamera");
        auto* camera = go->AddComponent<engine::Camera>();
        camera->backgroundColor = CLEAR;
        go->transform()->SetPosition({0, 2, 0});
        go->transform()->LookAt({0, 2, 10});
        if (withSky) {
            sky = &Colours(*go->AddComponent<engine::Sky>());
            // The plane of Ground() ends 50 units ahead: wholly haze there.
            sky->fogStart = 10;
            sky->fogEnd = 45;
        }
        return *camera;
    }
    // A 100 x 100 grass plane on y = 0.
    void Ground() {
        auto* go = e.ActiveScene().CreateObject("Ground");
        go->AddComponent<engine::MeshFilter>()->SetPrimitive(engine::PrimitiveType::Plane);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->castShadows = false;
        go->transform()->SetLocalScale({10, 1, 10});
    }
    bool Draw() {
        window.emplace(e, engine::platform::WindowOptions{.width = W, .height = H, .hidden = true, .audio = false});
        if (!window->IsOpen()) return false;
        e.Step(1.0f / 60);
        int w = 0, h = 0;
        return window->ReadPixels(w, h, rgba) && w == W && h == H;
    }
    Rgb At(int x, int y) const {  // y from the top
        const size_t i = (static_cast<size_t>(y) * W + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    int ClearPixels() const {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) n += At(x, y).DistanceTo(CLEAR) < 30;
        return n;
    }

    engine::Engine e;
    engine::Sky* sky = nullptr;
    std::optional<engine::platform::Window> window;
    std::vector<uint8_t> rgba;
};

TEST_F(SkyRenderTest, TheSkyDeepensFromTheHorizonToTheTopOfTheView) {
    CameraLookingLevel(true);
    if (!Draw()) GTEST_SKIP() << "no offscreen OpenGL here";
    EXPECT_EQ(ClearPixels(), 0) << "the background colour shows through the sky";
    // Level view: the horizon is the middle row; rows above it grow bluer towards the top, and
    // each row is the colour the sky gives its direction.
    const int horizon = H / 2;
    int previousBlue = At(W / 2, horizon - 1).b;
    for (int y = horizon - 4; y >= 0; y -= 4) {
        const Rgb p = At(W / 2, y);
        EXPECT_LT(p.r, At(W / 2, y + 4).r + 1) << "row " << y;
        EXPECT_GT(p.b, previousBlue - 1) << "row " << y;
        previousBlue = p.b;
    }
    EXPECT_LT(At(W / 2, horizon - 1).DistanceTo(sky->horizonColor), 40) << "just above the horizon";
    EXPECT_LT(At(W / 2, 0).DistanceTo(sky->ColorToward({0, std::tan(glm::radians(30.0f)), 1})), 30)
        << "the top row looks 30 degrees up";
    EXPECT_GT(At(W / 2, 0).DistanceTo(sky->horizonColor), 150) << "the top is far from the horizon's colour";
    // Below the horizon, with no mesh at all, the view shows ground.
    EXPECT_LT(At(W / 2, H - 1).DistanceTo(sky->ColorToward({0, -std::tan(glm::radians(30.0f)), 1})), 30);
    EXPECT_EQ(At(0, 10).r, At(W - 1, 10).r) << "one row is one colour across (the sky is level)";
}

TEST_F(SkyRenderTest, TheGroundRunsIntoTheHorizonWithNoGapAndNoSeam) {
    CameraLookingLevel(true);
    Ground();
    if (!Draw()) GTEST_SKIP() << "no offscreen OpenGL here";
    EXPECT_EQ(ClearPixels(), 0);
    // Around the plane's far edge (50 units ahead, about 3.7 rows below the horizon), the hazed end
    // of the plane and the view beyond it are both the horizon's colour: no band, no seam.
    const int horizon = H / 2;
    for (int y = horizon; y <= horizon + 3; ++y)
        EXPECT_LT(At(W / 2, y).DistanceTo(sky->horizonColor), 30)
            << "row " << y << ": " << At(W / 2, y).r << " " << At(W / 2, y).g << " " << At(W / 2, y).b;
    // Close under the camera, the grass is lit mesh, not haze.
    EXPECT_GT(At(W / 2, H - 1).DistanceTo(sky->horizonColor), 100);
}

TEST_F(SkyRenderTest, WithoutASkyTheCameraClearsToItsBackgroundColour) {
    CameraLookingLevel(false);
    if (!Draw()) GTEST_SKIP() << "no offscreen OpenGL here";
    EXPECT_EQ(ClearPixels(), W * H);
}

}  // namespace
