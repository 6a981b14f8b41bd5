#pragma once
// ImGuiPass: Dear ImGui's OpenGL backend and the RenderSystem's ImGui passes (the development
// overlay), drawn last. Installed on demand (Enable); shut down with the renderer. Once the font
// texture is uploaded, the CPU side of ImGui's font atlas is freed. The browser build has no
// ImGui backend (NESTWORK_HAS_IMGUI, engine/render/GL.h): there it draws nothing.
#include <functional>

namespace engine {
class RenderSystem;
}

namespace engine::gl {

class ImGuiPass {
public:
    ImGuiPass() = default;
    // Shuts the backend down when it was installed; the context must be current.
    ~ImGuiPass();
    ImGuiPass(const ImGuiPass&) = delete;
    ImGuiPass& operator=(const ImGuiPass&) = delete;

    // Installs the backend for a GLES 3.0 or a GL 3.3 core context (once; needs an ImGui
    // context). newFrame starts the platform side of each ImGui frame.
    void Enable(bool es, std::function<void()> newFrame);
    // Runs the ImGui passes in one ImGui frame and draws it (nothing without Enable, or when no
    // pass wants to draw this frame).
    void Render(RenderSystem& system);

private:
    std::function<void()> _newFrame;
    bool _enabled = false;
    bool _fontDataFreed = false;  // the font atlas's CPU pixels and input freed once uploaded
};

}  // namespace engine::gl
