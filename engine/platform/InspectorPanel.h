#pragma once
// InspectorPanel: draws development mode's Inspector (engine/gui/Inspector.h) with Dear ImGui in
// the window's overlay: the running scene's hierarchy as a tree, the selected object's
// components with every reflected field as a widget of its kind (numbers, vectors, colours,
// booleans, enums, strings, object references chosen by name, assets by path, lists and
// records unfolded), applied at once, and the Undo and Save buttons.
//
// Picking: with "Pick in view" ticked, a left click in the view (not on the panel) selects the
// object under it instead of reaching the game; Window::PollEvents asks TakesClick first.
// Installed by Window in development mode; never in the browser build.
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::platform {

class InspectorPanel {
public:
    // Registers the panel's ImGui pass with the engine's RenderSystem; removed on destruction.
    explicit InspectorPanel(engine::Engine& engine);
    ~InspectorPanel();
    InspectorPanel(const InspectorPanel&) = delete;
    InspectorPanel& operator=(const InspectorPanel&) = delete;

    // A left press at screen pixels (origin lower-left): true when the panel takes it (picking
    // is on), having selected what lies under it.
    bool TakesClick(glm::vec2 screenPixels);
    bool Picking() const { return picking_; }
    // True when a window point (SDL window coordinates, origin top-left) lies on the panel as it
    // was last drawn.
    bool Covers(float x, float yFromTop) const {
        return drawn_ && x >= panelMin_.x && x < panelMax_.x && yFromTop >= panelMin_.y && yFromTop < panelMax_.y;
    }

private:
    void Draw();
    void DrawTree(engine::GameObject& object);
    void DrawSelection();

    engine::Engine& engine_;
    int passId_ = 0;
    bool picking_ = false;
    bool open_ = true;
    std::string message_;  // the last edit's or save's outcome
    bool drawn_ = false;
    glm::vec2 panelMin_{0.0f}, panelMax_{0.0f};  // the panel's rectangle when last drawn (ImGui pixels)
};

}  // namespace engine::platform
