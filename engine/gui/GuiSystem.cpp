/*
 * Gathers a frame's labels and buttons in _current until Overlay publishes them as _last. Injected
 * clicks wait in _pending; RecordButton uses them up and Overlay drops the rest, so a click must
 * be injected before its button is recorded.
 */
#include "engine/gui/GuiSystem.h"

#include "engine/gui/FrameProfilePanel.h"

namespace engine {

GuiSystem::GuiSystem(engine::Engine& engine)
    : _engine(engine), _showsProfile(engine.Options().developmentMode) {}

void GuiSystem::Overlay() {
    // The panel records into _current, so it must come before the move below.
    if (_showsProfile)
        FrameProfilePanel::Record(*this, _engine.Profile(), _engine.Screen().width, _engine.Screen().height);
    _current.frame = _engine.Time().frameCount;
    _last = std::move(_current);
    _current = GuiFrame{};
    _pending.clear();
}

void GuiSystem::InjectClick(const std::string& buttonText) {
    _pending.push_back(Click{true, buttonText, {}});
}

void GuiSystem::InjectClickAt(glm::vec2 pixelsTopLeft) {
    _pending.push_back(Click{false, {}, pixelsTopLeft});
}

void GuiSystem::RecordLabel(const Rect& rect, const std::string& text, const GUIStyle& style) {
    _current.items.push_back(GuiItem{GuiItemKind::Label, rect, text, style, false});
}

bool GuiSystem::RecordButton(const Rect& rect, const std::string& text, const GUIStyle& style) {
    bool clicked = false;
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        if (it->byText ? it->text == text : rect.Contains(it->point)) {
            // One click answers one button; the loop must stop here because erase invalidates the
            // iterator.
            _pending.erase(it);
            clicked = true;
            break;
        }
    }
    _current.items.push_back(GuiItem{GuiItemKind::Button, rect, text, style, clicked});
    return clicked;
}

}  // namespace engine
