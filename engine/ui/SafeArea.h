#pragma once
// SafeArea: keeps a UI object inside the part of the screen the device leaves free (the screen's
// safe-area insets: a notch, rounded corners, a home indicator; none on a desktop window).
//
// Put it on an object whose parent covers the whole screen (a root canvas, or a full-screen
// screen or panel below it). It takes the object's anchors as authored (when it wakes) as shares
// of the whole screen and, before every UI layout (each late phase, and when enabled), sets the
// anchors to the same shares of the safe area instead; positions and sizes relative to the anchors
// stay as authored. So a full-screen panel shrinks to the safe area, and a button anchored to the
// top-right corner moves in from the notch and the rounded corner. Backgrounds meant to cover the
// whole screen (a dimmer, the curtain) go without one. Change the anchors through
// SetAuthoredAnchors while it is on the object (it rewrites them every frame).
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace engine::ui {

class SafeArea : public Component {
public:
    static void Describe(TypeBuilder<SafeArea>& t);
    std::string TypeName() const override { return "SafeArea"; }

    // Sets the anchors from the engine's screen now (called every late phase).
    void Apply();
    // Replaces the anchors as authored (shares of the whole screen).
    void SetAuthoredAnchors(glm::vec2 min, glm::vec2 max);

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    glm::vec2 _anchorMin{0.0f}, _anchorMax{1.0f};
};

}  // namespace engine::ui
