#pragma once
// GuiOverlay: draws the overlay GUI that GuiSystem recorded this frame (labels and buttons of
// OnGUI) with Dear ImGui, and turns left clicks into GuiSystem::InjectClickAt, so the overlay's
// buttons work with the mouse. Installed by Window when ImGui is on; headless runs only record.
//
// Drawing: each item's text in its style (font size, nine-way alignment inside the rectangle,
// text colour; fontSize 0 is 18 pixels) on ImGui's foreground list, over the style's background
// colour when it has one; buttons get a translucent dark panel behind the text. Rectangles are screen pixels,
// origin top-left.
namespace engine {
class Engine;
}

namespace engine::platform {

class GuiOverlay {
public:
    // Registers the ImGui pass with the engine's RenderSystem; removed again on destruction.
    explicit GuiOverlay(engine::Engine& engine);
    ~GuiOverlay();
    GuiOverlay(const GuiOverlay&) = delete;
    GuiOverlay& operator=(const GuiOverlay&) = delete;

    // A left click at window pixels (origin top-left): offered to the overlay's buttons.
    void Click(float x, float yFromTop);

    static constexpr float DEFAULT_FONT_SIZE = 18.0f;

private:
    void Draw();

    engine::Engine& _engine;
    int _passId = 0;
};

}  // namespace engine::platform
