// A run of a scene at one screen shape: the engine's screen at that size, and (where offscreen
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
    ShapedRun(engine::Engine& e, const ScreenShape& shape, const std::string& folder) : e_(e), shape_(shape) {
        engine::platform::UseOffscreenVideoDriver();
        window_.emplace(e, engine::platform::WindowOptions{.width = shape.width,
                                                           .height = shape.height,
                                                           .resizable = false,
                                                           .hidden = true,
                                                           .imgui = false,
                                                           .audio = false});
        if (!window_->IsOpen() || window_->DrawableWidth() != shape.width ||
            window_->DrawableHeight() != shape.height) {
            window_.reset();  // no pictures here: the checks run on the layout alone
        } else {
            renderer_ = e.GetSystem<engine::RenderSystem>().DetachRenderer();
        }
        e.Screen().width = shape.width;
        e.Screen().height = shape.height;
        folder_ = std::filesystem::path(NESTWORK_TEST_BINARY_DIR) / folder;
        std::filesystem::create_directories(folder_);
    }
    ~ShapedRun() {
        if (renderer_) e_.GetSystem<engine::RenderSystem>().AttachRenderer(std::move(renderer_));
    }
    ShapedRun(const ShapedRun&) = delete;
    ShapedRun& operator=(const ShapedRun&) = delete;

    void Frame(float dt = 1.0f / 60.0f) {
        if (window_) window_->PollEvents();
        e_.Step(dt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // One more frame, drawn and written as <shape>_<name>.png; the faults of its layout.
    std::vector<std::string> Shot(const std::string& name, const LayoutRules& rules = {}) {
        if (window_) {
            e_.GetSystem<engine::RenderSystem>().AttachRenderer(std::move(renderer_));
            e_.Step(1.0f / 60.0f);
            Picture p;
            window_->ReadPixels(p.width, p.height, p.rgba);
            renderer_ = e_.GetSystem<engine::RenderSystem>().DetachRenderer();
            std::string error;
            EXPECT_TRUE(engine::platform::WritePng(
                (folder_ / (std::string(shape_.name) + "_" + name + ".png")).string(), p.width, p.height, p.rgba,
                error))
                << error;
        } else {
            e_.Step(1.0f / 60.0f);
        }
        return LayoutProblems(e_, rules);
    }

private:
    engine::Engine& e_;
    ScreenShape shape_;
    std::optional<engine::platform::Window> window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::filesystem::path folder_;
};

}  // namespace nestwork_test
