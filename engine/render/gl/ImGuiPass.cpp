#include "engine/render/gl/ImGuiPass.h"

#include "engine/render/GL.h"
#if NESTWORK_HAS_IMGUI
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#endif

#include <filesystem>
#include <utility>

#include "engine/render/FontAtlas.h"
#include "engine/render/RenderSystem.h"

namespace engine::gl {

ImGuiPass::~ImGuiPass() {
#if NESTWORK_HAS_IMGUI
    if (_enabled) ImGui_ImplOpenGL3_Shutdown();
#endif
}

void ImGuiPass::Enable(bool es, std::function<void()> newFrame) {
#if NESTWORK_HAS_IMGUI
    if (_enabled || !ImGui::GetCurrentContext()) return;
    _enabled = ImGui_ImplOpenGL3_Init(es ? "#version 300 es" : "#version 330 core");
    _newFrame = std::move(newFrame);
#else
    (void)es;
    (void)newFrame;
#endif
}

void ImGuiPass::Render(RenderSystem& system) {
#if NESTWORK_HAS_IMGUI
    if (!_enabled || !_newFrame) return;
    bool wanted = false;
    for (const RenderSystem::Pass& p : system.ImGuiPasses()) wanted = wanted || !p.wanted || p.wanted();
    if (!wanted) {
        // No frame, nothing drawn (the first one would build ImGui's shaders and font texture);
        // typed characters are not kept for a later frame.
        ImGui::GetIO().ClearInputCharacters();
        return;
    }
    _newFrame();
    if (!_fontDataFreed && ImGui::GetIO().Fonts->Fonts.empty() &&
        std::filesystem::exists(FontAtlas::DEFAULT_FONT_PATH))
        // Read now rather than with the window: most runs never draw an ImGui frame.
        ImGui::GetIO().Fonts->AddFontFromFileTTF(FontAtlas::DEFAULT_FONT_PATH, 18.0f);
    ImGui_ImplOpenGL3_NewFrame();  // makes the font texture on the first frame
    if (!_fontDataFreed) {
        // The texture is on the GPU now: the atlas's pixels and the font file it was built from
        // are not needed again (about 1.3 MB).
        ImGui::GetIO().Fonts->ClearTexData();
        ImGui::GetIO().Fonts->ClearInputData();
        _fontDataFreed = true;
    }
    ImGui::NewFrame();
    for (const RenderSystem::Pass& p : system.ImGuiPasses()) p.imgui();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // The GLES backend leaves an error behind (see DEPENDENCIES.md): drop what ImGui left.
    while (glGetError() != GL_NO_ERROR) {
    }
#else
    (void)system;
#endif
}

}  // namespace engine::gl
