// Offscreen rendering: a coloured cube under a camera, a 2D pass with a scissor, and a PNG
// screenshot. Skipped where no offscreen OpenGL (EGL) is available.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>

#include "engine/assets/Texture.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MemoryTally.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/gui/GUI.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowOpening.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/ShadowPass.h"
#include "support/TempFolder.h"
#include "engine/core/Format.h"

namespace {

// Writes one white overlay label at the top-left corner every frame.
class LabelWriter : public engine::Component {
protected:
    void OnGUI() override {
        engine::GUIStyle style;
        style.fontSize = 30;
        engine::GUI::Label(engine::Rect(0, 0, 90, 40), "MMMM", style);
    }
};

struct Pixel {
    int r, g, b;
};

class OffscreenRender : public ::testing::Test {
protected:
    engine::Engine e;
    engine::Camera* camera = nullptr;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;

    void SetUp() override {
        auto* camObject = e.ActiveScene().CreateObject("Main Camera");
        camObject->SetTag("MainCamera");
        camera = camObject->AddComponent<engine::Camera>();
        camera->backgroundColor = engine::Color(0.0f, 0.0f, 1.0f);
        camObject->transform()->SetPosition({0, 0, -4});  // looking along +Z at the origin
        auto* sun = e.ActiveScene().CreateObject("Sun")->AddComponent<engine::DirectionalLight>();
        sun->transform()->LookAt({0, 0, 1});  // shining along +Z: head-on onto the cube's front
        sun->shadows = engine::LightShadows::Soft;
        auto* cube = engine::Primitives::Create(engine::PrimitiveType::Cube);
        cube->GetComponent<engine::MeshRenderer>()->GetMaterial()->color = engine::Color::Red();
        engine::platform::UseOffscreenVideoDriver();
    }

    Pixel At(int x, int y) const {  // y from the top
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

TEST_F(OffscreenRender, CubeUnderTheCameraShowsItsMaterialColour) {
    engine::platform::Window window(e, {.width = 90, .height = 160, .hidden = true, .audio = false});
    if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window.Error();
    EXPECT_EQ(e.Screen().width, 90);
    e.Step(1.0f / 60);
    ASSERT_TRUE(window.ReadPixels(width, height, rgba));
    ASSERT_EQ(width, 90);
    ASSERT_EQ(height, 160);
    window.Present();

    const Pixel centre = At(45, 80);
    EXPECT_GT(centre.r, 200) << "the lit front face is red";
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    const Pixel corner = At(2, 2);
    EXPECT_EQ(corner.r, 0);
    EXPECT_EQ(corner.b, 255) << "the background is the camera's colour";
    int red = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) red += At(x, y).r > 128;
    // A unit cube 4 units away with a 60 degree view: a square about a quarter of the height.
    EXPECT_GT(red, 600);
    EXPECT_LT(red, 3000);
}

TEST_F(OffscreenRender, AnOutlineAddedAfterTheFirstFramesIsDrawnAroundItsMesh) {
    engine::platform::Window window(e, {.width = 90, .height = 160, .hidden = true, .audio = false});
    if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window.Error();
    auto greenPixels = [&] {
        int green = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Pixel p = At(x, y);
                green += p.r < 60 && p.g > 200 && p.b < 60;
            }
        return green;
    };
    e.StepFrames(2);  // frames without outlines: the outline program is not needed yet
    ASSERT_TRUE(window.ReadPixels(width, height, rgba));
    EXPECT_EQ(greenPixels(), 0);

    auto* outline = e.ActiveScene().Find("Cube")->AddComponent<engine::Outline>();
    outline->outlineColor = engine::Color::Green();
    outline->outlineWidth = 4.0f;
    e.Step(1.0f / 60);
    ASSERT_TRUE(window.ReadPixels(width, height, rgba));
    // A ring about 4 pixels wide around a square of about 40 pixels.
    EXPECT_GT(greenPixels(), 300) << "the outline shows around the cube";
    EXPECT_GT(At(45, 80).r, 200) << "the cube itself stays red";
    EXPECT_FALSE(e.LogRecords().Contains(engine::LogLevel::Error, "outline"));
}

TEST_F(OffscreenRender, AWindowOpenedWhileTheSceneLoadsDrawsLikeOneOpenedAtOnce) {
    const engine::platform::WindowOptions options{.width = 90, .height = 160, .hidden = true, .audio = false};
    {
        // An opening nobody takes is closed again.
        auto dropped = engine::platform::WindowOpening::Start(options);
    }
    auto opening = engine::platform::WindowOpening::Start(options);
    engine::Primitives::Create(engine::PrimitiveType::Cube)
        ->transform()
        ->SetPosition({5, 0, 0});  // meanwhile
    engine::platform::Window window(e, options, std::move(opening));
    if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window.Error();
    EXPECT_EQ(e.Screen().width, 90);
    e.Step(1.0f / 60);
    ASSERT_TRUE(window.ReadPixels(width, height, rgba));
    const Pixel centre = At(45, 80);
    EXPECT_GT(centre.r, 200) << "the lit front face is red";
    EXPECT_EQ(At(2, 2).b, 255) << "the background is the camera's colour";
}

TEST_F(OffscreenRender, TwoDPassDrawsQuadsInScreenPixelsInsideItsScissor) {
    engine::platform::Window window(e, {.width = 90, .height = 160, .hidden = true, .audio = false});
    if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window.Error();
    e.GetSystem<engine::RenderSystem>().Add2DPass(0, [](engine::DrawList2D& list) {
        list.PushScissor({0, 0, 45, 160});                       // the left half only
        list.AddQuad({0, 0}, {90, 20}, engine::Color::Green());  // bottom strip, lower-left origin
        list.PopScissor();
    });
    e.Step(1.0f / 60);
    ASSERT_TRUE(window.ReadPixels(width, height, rgba));
    EXPECT_EQ(At(10, 150).g, 255);  // near the bottom, left half
    EXPECT_EQ(At(80, 150).g, 0);    // right half: cut by the scissor
    EXPECT_EQ(At(10, 100).g, 0);    // above the strip
}

TEST_F(OffscreenRender, AScreenCoveredByOpaqueQuadsSkipsTheSceneAndShowsWhatIsDrawnOverThem) {
    engine::platform::Window window(e, {.width = 90, .height = 160, .hidden = true, .audio = false});
    if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window.Error();
    float gap = 1.0f;  // a one-pixel column left open between the two panels
    e.GetSystem<engine::RenderSystem>().Add2DPass(0, [&gap](engine::DrawList2D& list) {
        list.AddQuad({0, 0}, {45, 160}, engine::Color::Green());
        list.AddQuad({45 + gap, 0}, {90, 160}, engine::Color::Green());
        list.AddQuad({0, 150}, {10, 160}, engine::Color::White());  // over the panels, at the top left
    });
    engine::GlRenderer* renderer = e.GetSystem<engine::RenderSystem>().Renderer();
    e.Step(1.0f / 60);
    ASSERT_TRUE(window.ReadPixels(width, height, rgba));
    const int drawsWithGap = renderer->DrawCalls();
    EXPECT_EQ(At(45, 80).r, 255) << "the cube shows through the gap";
    EXPECT_EQ(At(45, 2).b, 255) << "and the background above it";
    EXPECT_EQ(At(44, 80).g, 255);

    gap = 0.0f;
    e.Step(1.0f / 60);
    ASSERT_TRUE(window.ReadPixels(width, height, rgba));
    EXPECT_LT(renderer->DrawCalls(), drawsWithGap) << "the hidden scene is not drawn";
    EXPECT_EQ(renderer->DrawCalls(), 1) << "the panels are a clear; only the quad over them is drawn";
    int green = 0, white = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Pixel p = At(x, y);
            green += p.r == 0 && p.g == 255 && p.b == 0;
            white += p.r == 255 && p.g == 255 && p.b == 255;
        }
    EXPECT_EQ(white, 100) << "the quad over the panels is drawn";
    EXPECT_EQ(green, 90 * 160 - 100);
}

// A cover from the start (a curtain while the level loads): one of its frames draws the scene
// behind it, so the shaders are compiled unseen; the others skip the scene, and every one shows
// only the cover.
TEST_F(OffscreenRender, ALastingCoverDrawsTheSceneBehindItOnceBeforeItFirstShows) {
    e.GetSystem<engine::RenderSystem>().Add2DPass(0, [](engine::DrawList2D& list) {
        list.AddQuad({0, 0}, {90, 160}, engine::Color::Green());
    });
    engine::platform::Window window(e, {.width = 90, .height = 160, .hidden = true, .audio = false});
    if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window.Error();
    engine::GlRenderer* renderer = e.GetSystem<engine::RenderSystem>().Renderer();
    std::vector<int> draws;
    for (int frame = 1; frame <= engine::GlRenderer::WARM_BEHIND_COVER_FRAME + 2; ++frame) {
        e.Step(1.0f / 60);
        draws.push_back(renderer->DrawCalls());
        ASSERT_TRUE(window.ReadPixels(width, height, rgba));
        int green = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) green += At(x, y).g == 255 && At(x, y).r == 0;
        EXPECT_EQ(green, 90 * 160) << "frame " << frame << " shows only the cover";
    }
    for (size_t i = 0; i < draws.size(); ++i) {
        if (static_cast<int>(i) + 1 == engine::GlRenderer::WARM_BEHIND_COVER_FRAME)
            EXPECT_GT(draws[i], 0) << "frame " << i + 1 << " draws the scene behind the cover";
        else
            EXPECT_EQ(draws[i], 0) << "frame " << i + 1 << " is a clear";
    }
}

TEST_F(OffscreenRender, OverlayGuiLabelsAreDrawnWithImGui) {
    engine::platform::Window window(e, {.width = 90, .height = 160, .hidden = true, .audio = false});
    if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window.Error();
    e.ActiveScene().CreateObject("debug")->AddComponent<LabelWriter>();
    e.StepFrames(2);  // the writer starts, then records and the overlay draws
    ASSERT_TRUE(window.ReadPixels(width, height, rgba));
    int white = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 90; ++x) white += At(x, y).r > 200 && At(x, y).g > 200;
    EXPECT_GT(white, 50) << "the label's text shows in its rectangle";
    int whiteBelow = 0;
    for (int y = 120; y < 160; ++y)
        for (int x = 0; x < 90; ++x) whiteBelow += At(x, y).r > 200 && At(x, y).g > 200;
    EXPECT_EQ(whiteBelow, 0);
}

TEST_F(OffscreenRender, ScreenshotWritesThePngOfTheChosenFrame) {
    const nestwork_test::TempFolder folder("offscreen");
    const std::string path = (folder / "shot.png").string();
    int framesSeen = 0;
    engine::platform::ScreenshotOptions shot;
    shot.path = path;
    shot.frames = 3;
    shot.width = 60;
    shot.height = 100;
    const bool ok = engine::platform::RenderScreenshot(e, shot, [&](engine::Engine&, int) { ++framesSeen; });
    if (!ok && e.LogRecords().Contains(engine::LogLevel::Error, "no offscreen OpenGL"))
        GTEST_SKIP() << "no offscreen OpenGL here";
    ASSERT_TRUE(ok);
    EXPECT_EQ(framesSeen, 3);
    engine::Texture png;
    std::string error;
    ASSERT_TRUE(png.LoadFromFile(path, error)) << error;
    EXPECT_EQ(png.Width(), 60);
    EXPECT_EQ(png.Height(), 100);
    // Top-left is background blue, the centre the red cube: rows were not flipped.
    EXPECT_EQ(png.GetPixel(0, 0), engine::Color::Blue());
    EXPECT_GT(png.GetPixel(30, 50).r, 0.8f);
    EXPECT_FALSE(e.FindSystem<engine::RenderSystem>()->IsWindowed());  // the window is gone
}

// Textures live on the GPU once drawn: a file's pixels and the font atlas's are released after
// their upload, and a second window (a new renderer, an empty GPU) gets them again from their
// sources. The atlas is one byte a pixel and draws white text.
TEST_F(OffscreenRender, UploadedTexturesLeaveTheCpuAndComeBackForANewRenderer) {
    const nestwork_test::TempFolder folder("offscreen_textures");
    const std::string path = (folder / "green.png").string();
    std::vector<uint8_t> green(8 * 8 * 4);
    for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
    ASSERT_TRUE(stbi_write_png(path.c_str(), 8, 8, 4, green.data(), 32));
    engine::Texture texture;
    std::string error;
    ASSERT_TRUE(texture.LoadFromFile(path, error)) << error;
    engine::FontAtlas* font = engine::FontAtlas::Default(e);
    ASSERT_NE(font, nullptr);
    const engine::Texture* atlas = font->AtlasTexture();
    EXPECT_EQ(atlas->Format(), engine::TextureFormat::Alpha8);
    EXPECT_TRUE(atlas->PixelsInMemory());
    e.GetSystem<engine::RenderSystem>().Add2DPass(0, [&](engine::DrawList2D& list) {
        list.AddQuad({0, 0}, {90, 40}, engine::Color::White(), &texture);  // the bottom band
        font->AddText(list, "MMMM", {2, 120}, 36, engine::Color::White());
    });
    const auto expectDrawn = [&](const char* when) {
        SCOPED_TRACE(when);
        const Pixel band = At(45, 150);
        EXPECT_EQ(band.g, 255) << "the texture's green";
        EXPECT_EQ(band.r, 0);
        int white = 0, tinted = 0;
        for (int y = 0; y < 45; ++y)  // the text's rows, above the red cube
            for (int x = 0; x < 90; ++x) {
                const Pixel p = At(x, y);
                white += p.r > 200 && p.g > 200 && p.b > 200;
                tinted += std::abs(p.r - p.g) > 30;  // white over blue keeps red = green
            }
        EXPECT_GT(white, 100) << "the text shows white";
        EXPECT_EQ(tinted, 0);
    };
    const int64_t gpuBefore = engine::MemoryTally::Bytes(engine::MemoryOwner::TexturesGpu);
    {
        engine::platform::Window window(e, {.width = 90, .height = 160, .hidden = true, .audio = false});
        if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window.Error();
        e.Step(1.0f / 60);
        ASSERT_TRUE(window.ReadPixels(width, height, rgba));
        expectDrawn("first window");
        EXPECT_FALSE(texture.PixelsInMemory()) << "released once uploaded";
        EXPECT_FALSE(atlas->PixelsInMemory());
        // The texture (8 x 8 x 4) and the atlas with its mip levels (1 byte a texel, about 4 / 3 of
        // its size).
        const int64_t atlasBytes = int64_t(atlas->Width()) * atlas->Height();
        const int64_t gpu = engine::MemoryTally::Bytes(engine::MemoryOwner::TexturesGpu) - gpuBefore;
        EXPECT_GE(gpu, 256 + atlasBytes * 4 / 3 - 64);
        EXPECT_LE(gpu, 256 + atlasBytes * 4 / 3 + 1024);
    }
    EXPECT_EQ(engine::MemoryTally::Bytes(engine::MemoryOwner::TexturesGpu), gpuBefore)
        << "freed with the renderer";
    engine::platform::Window again(e, {.width = 90, .height = 160, .hidden = true, .audio = false});
    ASSERT_TRUE(again.IsOpen());
    e.Step(1.0f / 60);
    ASSERT_TRUE(again.ReadPixels(width, height, rgba));
    expectDrawn("second window");
}

// A caster above the ground darkens the ground where the light's shadow of it falls, culled as its
// material culls: a one-sided plane casts from its front only, a two-sided one from both sides.
TEST_F(OffscreenRender, CastersShadowTheGroundFromTheSidesTheirMaterialsDraw) {
    e.ActiveScene().Find("Cube")->SetActive(false);
    camera->transform()->SetPosition({0, 6, 0});
    camera->transform()->SetEulerAngles({90, 0, 0});  // looking straight down
    camera->backgroundColor = engine::Color::Black();
    // Shining down at 45 degrees towards +Z: a caster 1 unit up shadows the ground 1 unit further.
    e.ActiveScene().Find("Sun")->transform()->SetEulerAngles({45, 0, 0});
    auto* ground = engine::Primitives::Create(engine::PrimitiveType::Plane);  // 10 x 10, facing up
    ground->GetComponent<engine::MeshRenderer>()->GetMaterial()->color = engine::Color::White();
    ground->GetComponent<engine::MeshRenderer>()->castShadows = false;

    engine::platform::Window window(e, {.width = 120, .height = 120, .hidden = true, .audio = false});
    if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window.Error();
    const auto brightness = [&](glm::vec3 world) {
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        const Pixel p = At(static_cast<int>(screen.x), height - 1 - static_cast<int>(screen.y));
        return p.r + p.g + p.b;
    };
    struct Case {
        const char* caster;
        engine::PrimitiveType type;
        float turnDegrees;  // about X: 180 turns a plane's front away from the light
        int cull;           // the material's _Cull: 0 none, 2 back
        bool casts;
    };
    const Case cases[] = {
        {"a cube", engine::PrimitiveType::Cube, 0, 2, true},
        {"a one-sided plane facing the light", engine::PrimitiveType::Plane, 0, 2, true},
        {"a one-sided plane facing away", engine::PrimitiveType::Plane, 180, 2, false},
        {"a two-sided plane facing away", engine::PrimitiveType::Plane, 180, 0, true},
    };
    for (const Case& c : cases) {
        auto* caster = engine::Primitives::Create(c.type);
        caster->transform()->SetPosition({0, 1, 0});
        caster->transform()->SetEulerAngles({c.turnDegrees, 0, 0});
        const float side = c.type == engine::PrimitiveType::Plane ? 0.08f : 0.8f;  // planes are 10 wide
        caster->transform()->SetLocalScale({side, c.type == engine::PrimitiveType::Plane ? 1.0f : side, side});
        caster->GetComponent<engine::MeshRenderer>()->GetMaterial()->SetInt("_Cull", c.cull);
        e.Step(1.0f / 60);
        ASSERT_TRUE(window.ReadPixels(width, height, rgba));
        const int shadow = brightness({0, 0, 1}), lit = brightness({0, 0, -1.5f});
        EXPECT_GT(lit, 600) << c.caster << ": the ground away from the caster is lit";
        if (c.casts)
            EXPECT_LT(shadow, lit * 3 / 4) << c.caster << " casts a shadow";
        else
            EXPECT_EQ(shadow, lit) << c.caster << " casts no shadow";
        caster->SetActive(false);
    }
}

// The shadow map is made at the first frame with shadows and freed after a while without them.
TEST_F(OffscreenRender, TheShadowMapGoesWhenShadowsStopAndComesBackWithThem) {
    engine::platform::Window window(e, {.width = 90, .height = 160, .hidden = true, .audio = false});
    if (!window.IsOpen()) GTEST_SKIP() << "no offscreen OpenGL here: " << window.Error();
    auto* sun = e.ActiveScene().Find("Sun")->GetComponent<engine::DirectionalLight>();
    const auto mapBytes = [] { return engine::MemoryTally::Bytes(engine::MemoryOwner::ShadowMap); };
    const int64_t none = mapBytes();
    e.Step(1.0f / 60);
    EXPECT_EQ(mapBytes(), none + engine::gl::ShadowPass::MAP_BYTES);
    ASSERT_TRUE(window.ReadPixels(width, height, rgba));
    const std::vector<uint8_t> shadowed = rgba;

    sun->shadows = engine::LightShadows::None;
    e.StepFrames(engine::gl::ShadowPass::FREE_AFTER_FRAMES);
    EXPECT_EQ(mapBytes(), none + engine::gl::ShadowPass::MAP_BYTES) << "kept for a while";
    e.StepFrames(1);
    EXPECT_EQ(mapBytes(), none);

    sun->shadows = engine::LightShadows::Soft;
    e.Step(1.0f / 60);
    EXPECT_EQ(mapBytes(), none + engine::gl::ShadowPass::MAP_BYTES);
    ASSERT_TRUE(window.ReadPixels(width, height, rgba));
    EXPECT_EQ(rgba, shadowed) << "the same picture with the new map";
}

}  // namespace
