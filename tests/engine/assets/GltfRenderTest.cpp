// glTF models as a player sees them, drawn offscreen: which row of a base-colour texture ends up
// at the top of the screen, two-sided surfaces seen from behind, vertex colours and emissive
// light. Skipped where no offscreen OpenGL (EGL) is available.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "AssetsTestFixture.h"
#include "GltfTestDoc.h"
#include "engine/assets/GltfModel.h"
#include "engine/assets/Instantiate.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowOpening.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"

namespace {

using gltf_test::Base64;
using gltf_test::Doc;
using nlohmann::json;

struct Pixel {
    int r, g, b;
};

class GltfRenderTest : public AssetsTest {
protected:
    static constexpr int SIZE = 64;

    void SetUp() override {
        AssetsTest::SetUp();
        engine::platform::UseOffscreenVideoDriver();
    }

    // A camera at `z` on the z axis looking at the origin, over a black background.
    void CameraAt(float z) {
        auto* go = e.ActiveScene().CreateObject("Main Camera");
        go->SetTag("MainCamera");
        auto* camera = go->AddComponent<engine::Camera>();
        camera->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f);
        go->transform()->SetPosition({0, 0, z});
        go->transform()->LookAt({0, 0, 0});
    }

    // The model of `text` placed at the origin.
    void Place(const std::string& text) {
        Write("models/test.gltf", text);
        std::string error;
        auto* model = dynamic_cast<engine::GltfModel*>(Db().Load<engine::Template>("models/test.gltf", &error));
        ASSERT_NE(model, nullptr) << error;
        ASSERT_FALSE(model->Refused()) << model->Refusal();
        engine::Instantiate(*model);
    }

    // Draws one frame; false (test skipped) without offscreen GL.
    bool Draw() {
        _window.emplace(e, engine::platform::WindowOptions{.width = SIZE, .height = SIZE, .hidden = true,
                                                           .audio = false});
        if (!_window->IsOpen()) return false;
        e.Step(1.0f / 60);
        int w = 0, h = 0;
        return _window->ReadPixels(w, h, _rgba) && w == SIZE && h == SIZE;
    }

    // The pixel at (x, y) in fractions of the picture, y from the top.
    Pixel At(float fx, float fy) const {
        const int x = static_cast<int>(fx * SIZE), y = static_cast<int>(fy * SIZE);
        const size_t i = (static_cast<size_t>(y) * SIZE + x) * 4;
        return {_rgba[i], _rgba[i + 1], _rgba[i + 2]};
    }

    std::string PngOf(int w, int h, const std::vector<uint8_t>& rgba) {
        const std::string file = (folder / "picture.png").string();
        std::string error;
        EXPECT_TRUE(engine::platform::WritePng(file, w, h, rgba, error)) << error;
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::optional<engine::platform::Window> _window;
    std::vector<uint8_t> _rgba;
};

// Channels that stand out: 'r', 'g', 'b', 'y' (red and green), 'k' (dark), '?' otherwise.
char Hue(const Pixel& p) {
    const bool r = p.r > 120, g = p.g > 120, b = p.b > 120;
    if (!r && !g && !b) return p.r + p.g + p.b < 60 ? 'k' : '?';
    if (r && g && !b) return 'y';
    if (r && !g && !b) return 'r';
    if (!r && g && !b) return 'g';
    if (!r && !g && b) return 'b';
    return '?';
}

TEST_F(GltfRenderTest, TheTexturesTopRowIsDrawnAtTheTopAndItsLeftColumnOnTheLeft) {
    // Red | yellow over green | blue, drawn without filtering.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 255, 255, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    Doc d;
    d.j["images"] = {{{"uri", "data:image/png;base64," + Base64(PngOf(2, 2, pixels))}}};
    d.j["samplers"] = {{{"magFilter", 9728}, {"minFilter", 9728}, {"wrapS", 33071}, {"wrapT", 33071}}};
    d.j["textures"] = {{{"source", 0}, {"sampler", 0}}};
    d.j["materials"] = {{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    d.j["meshes"] = {{{"primitives", {d.Quad(0)}}}};
    d.j["nodes"] = {{{"mesh", 0}}};
    Place(d.Text());
    CameraAt(3.0f);  // in front of the model (glTF's +z), as a modelling tool shows it
    if (!Draw()) GTEST_SKIP() << "no offscreen OpenGL here";
    EXPECT_EQ(Hue(At(0.4f, 0.4f)), 'r') << "top left";
    EXPECT_EQ(Hue(At(0.6f, 0.4f)), 'y') << "top right";
    EXPECT_EQ(Hue(At(0.4f, 0.6f)), 'g') << "bottom left";
    EXPECT_EQ(Hue(At(0.6f, 0.6f)), 'b') << "bottom right";
}

TEST_F(GltfRenderTest, ATwoSidedPlaneIsSeenFromBehindAndAOneSidedOneIsNot) {
    Doc d;
    d.j["materials"] = {{{"doubleSided", true}, {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.0, 0.0, 1.0}}}}},
                        {{"pbrMetallicRoughness", {{"baseColorFactor", {0.0, 1.0, 0.0, 1.0}}}}}};
    d.j["meshes"] = {{{"primitives", {d.Quad(0)}}}, {{"primitives", {d.Quad(1)}}}};
    // Seen from behind, glTF's +x is the viewer's left: the two-sided quad there.
    d.j["nodes"] = {{{"mesh", 0}, {"translation", {1.0, 0.0, 0.0}}, {"scale", {0.9, 0.9, 0.9}}},
                    {{"mesh", 1}, {"translation", {-1.0, 0.0, 0.0}}, {"scale", {0.9, 0.9, 0.9}}}};
    Place(d.Text());
    CameraAt(-5.0f);  // behind both
    if (!Draw()) GTEST_SKIP() << "no offscreen OpenGL here";
    EXPECT_EQ(Hue(At(0.3f, 0.5f)), 'r') << "the two-sided quad's back";
    EXPECT_EQ(Hue(At(0.7f, 0.5f)), 'k') << "the one-sided quad is culled from behind";
}

TEST_F(GltfRenderTest, VertexColoursTintTheBaseColourAndEmissionLightsADarkSurface) {
    Doc d;
    d.j["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 1.0, 0.0, 1.0}}}}},
                        {{"pbrMetallicRoughness", {{"baseColorFactor", {0.0, 0.0, 0.0, 1.0}}}},
                         {"emissiveFactor", {0.0, 0.0, 1.0}}}};
    json left = d.Quad(0), right = d.Quad(1);
    // The left quad's vertices: red at the bottom, green at the top (times its yellow).
    left["attributes"]["COLOR_0"] =
        d.Accessor<float>({1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, 5126, "VEC4");
    d.j["meshes"] = {{{"primitives", {left}}}, {{"primitives", {right}}}};
    // glTF's -x is the viewer's left.
    d.j["nodes"] = {{{"mesh", 0}, {"translation", {-1.0, 0.0, 0.0}}, {"scale", {0.9, 0.9, 0.9}}},
                    {{"mesh", 1}, {"translation", {1.0, 0.0, 0.0}}, {"scale", {0.9, 0.9, 0.9}}}};
    Place(d.Text());
    CameraAt(5.0f);
    if (!Draw()) GTEST_SKIP() << "no offscreen OpenGL here";
    EXPECT_EQ(Hue(At(0.3f, 0.6f)), 'r') << "bottom of the vertex-coloured quad";
    EXPECT_EQ(Hue(At(0.3f, 0.4f)), 'g') << "top of the vertex-coloured quad";
    EXPECT_EQ(Hue(At(0.7f, 0.5f)), 'b') << "the black surface glows blue";
    // Each quad by the program it needs: the plain one and the vertex-coloured one; nothing
    // skinned is drawn, so no skinned program is compiled.
    const engine::GlRenderer* renderer = e.GetSystem<engine::RenderSystem>().Renderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->MeshProgramVariants(), (1u << 0) | (1u << 2));
}

}  // namespace
