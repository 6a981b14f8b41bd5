// A run of a scene at one screen shape: the engine's screen at that size (with its safe-area
// insets), and (where offscreen
// OpenGL can be made) a hidden window of that size that draws only the frames taken as pictures,
// the renderer being attached for those alone, so a level plays at headless speed. Pictures go to
// <build>/tests/<folder>/<shape>_<name>.png.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/ScreenLayout.h"

namespace nestwork_test {

class ShapedRun {
public:
    ShapedRun(engine::Engine& e, const ScreenShape& shape, const std::string& folder) : _e(e), _shape(shape) {
        engine::platform::UseOffscreenVideoDriver();
        _window.emplace(e, engine::platform::WindowOptions{.width = shape.width,
                                                           .height = shape.height,
                                                           .resizable = false,
                                                           .hidden = true,
                                                           .imgui = false,
                                                           .audio = false});
        if (!_window->IsOpen() || _window->DrawableWidth() != shape.width ||
            _window->DrawableHeight() != shape.height) {
            _window.reset();  // no pictures here: the checks run on the layout alone
        } else {
            _renderer = e.GetSystem<engine::RenderSystem>().DetachRenderer();
        }
        e.Screen().width = shape.width;
        e.Screen().height = shape.height;
        e.Screen().safeAreaInsets = shape.insets;
        _folder = std::filesystem::path(NESTWORK_TEST_BINARY_DIR) / folder;
        std::filesystem::create_directories(_folder);
    }
    ~ShapedRun() {
        if (_renderer) _e.GetSystem<engine::RenderSystem>().AttachRenderer(std::move(_renderer));
    }
    ShapedRun(const ShapedRun&) = delete;
    ShapedRun& operator=(const ShapedRun&) = delete;

    void Frame(float dt = 1.0f / 60.0f) {
        if (_window) _window->PollEvents();
        _e.Step(dt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // One more frame, drawn and written as <shape>_<name>.png; the faults of its layout.
    std::vector<std::string> Shot(const std::string& name, const LayoutRules& rules = {}) {
        if (_window) {
            _e.GetSystem<engine::RenderSystem>().AttachRenderer(std::move(_renderer));
            _e.Step(1.0f / 60.0f);
            Picture& p = _last;
            _window->ReadPixels(p.width, p.height, p.rgba);
            _drawCalls = _e.GetSystem<engine::RenderSystem>().Renderer()->DrawCalls();
            _renderer = _e.GetSystem<engine::RenderSystem>().DetachRenderer();
            std::string error;
            EXPECT_TRUE(engine::platform::WritePng(
                (_folder / (std::string(_shape.name) + "_" + name + ".png")).string(), p.width, p.height, p.rgba,
                error))
                << error;
        } else {
            _e.Step(1.0f / 60.0f);
        }
        return LayoutProblems(_e, rules);
    }

    // True when pictures are drawn here (offscreen OpenGL could be made).
    bool Draws() const { return _window.has_value(); }
    // The last Shot's picture and the draw calls of its scene (empty and 0 without pictures).
    const Picture& LastPicture() const { return _last; }
    int LastDrawCalls() const { return _drawCalls; }

private:
    engine::Engine& _e;
    ScreenShape _shape;
    std::optional<engine::platform::Window> _window;
    std::unique_ptr<engine::GlRenderer> _renderer;
    std::filesystem::path _folder;
    Picture _last;
    int _drawCalls = 0;
};

}  // namespace nestwork_test
