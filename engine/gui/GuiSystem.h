#pragma once
// GuiSystem: records the overlay GUI of each frame (see GUI.h) and answers its buttons.
//
// In development mode (EngineOptions::developmentMode) every published frame ends with the
// frame profile panel (FrameProfilePanel.h): the last frames' step times, drawn over the rest.
// Lifetimes: CurrentFrame() fills during the frame (OnGUI calls, frame step 10) and is published
// by this system's Overlay phase, which runs before every other system's (Priority -1000), so a
// drawer reads LastFrame() in its own Overlay phase. LastFrame() stays valid until the next
// overlay pass.
// Clicks: InjectClick / InjectClickAt (tests, the automatic player, or the windowed drawer
// turning its mouse clicks into them) make the first matching GUI::Button of the next overlay
// pass return true; a click that no button took in that pass is dropped when the pass ends.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/gui/GUIStyle.h"
#include "engine/ui/Rect.h"

namespace engine {

enum class GuiItemKind { Label, Button };

struct GuiItem {
    GuiItemKind kind = GuiItemKind::Label;
    Rect rect;  // screen pixels, origin top-left, y down
    std::string text;
    GUIStyle style;
    bool clicked = false;  // Button: it returned true
};

struct GuiFrame {
    std::vector<GuiItem> items;  // in call order (later items draw over earlier ones)
    int64_t frame = -1;          // engine frame count of the pass
};

class GuiSystem : public System {
public:
    explicit GuiSystem(engine::Engine& engine);

    int Priority() const override { return -1000; }
    // Publishes the frame recorded so far and starts the next one.
    void Overlay() override;

    // The last published overlay frame (empty before the first pass).
    const GuiFrame& LastFrame() const { return _last; }
    // The frame being recorded.
    const GuiFrame& CurrentFrame() const { return _current; }

    // The frame profile panel (FrameProfilePanel) is added to each overlay frame; on in
    // development mode.
    bool ShowsProfile() const { return _showsProfile; }
    void SetShowsProfile(bool shown) { _showsProfile = shown; }

    // The next overlay pass's first GUI::Button with this text returns true.
    void InjectClick(const std::string& buttonText);
    // The next overlay pass's first GUI::Button whose rectangle contains the point (screen
    // pixels, origin top-left) returns true.
    void InjectClickAt(glm::vec2 pixelsTopLeft);

    // Used by GUI.
    void RecordLabel(const Rect& rect, const std::string& text, const GUIStyle& style);
    bool RecordButton(const Rect& rect, const std::string& text, const GUIStyle& style);

private:
    struct Click {
        bool byText = true;
        std::string text;
        glm::vec2 point{0.0f};
    };

    engine::Engine& _engine;
    GuiFrame _current;
    GuiFrame _last;
    std::vector<Click> _pending;  // injected for the coming pass
    bool _showsProfile = false;
};

}  // namespace engine
