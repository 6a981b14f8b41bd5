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
    bool Picking() const { return _picking; }
    // True when a window point (SDL window coordinates, origin top-left) lies on the panel as it
    // was last drawn.
    bool Covers(float x, float yFromTop) const {
        return _drawn && x >= _panelMin.x && x < _panelMax.x && yFromTop >= _panelMin.y && yFromTop < _panelMax.y;
    }

private:
    void Draw();
    void DrawTree(engine::GameObject& object);
    void DrawSelection();

    engine::Engine& _engine;
    int _passId = 0;
    bool _picking = false;
    bool _open = true;
    std::string _message;  // the last edit's or save's outcome
    bool _drawn = false;
    glm::vec2 _panelMin{0.0f}, _panelMax{0.0f};  // the panel's rectangle when last drawn (ImGui pixels)
};

}  // namespace engine::platform
