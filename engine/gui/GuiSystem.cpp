/*
 * Collects labels and buttons into current_ while answering each button from the queue of injected
 * clicks, then Overlay moves the result to last_ and starts afresh.
 */
#include "engine/gui/GuiSystem.h"

#include "engine/gui/FrameProfilePanel.h"

namespace engine {

GuiSystem::GuiSystem(engine::Engine& engine)
    : engine_(engine), showsProfile_(engine.Options().developmentMode) {}

void GuiSystem::Overlay() {
    // Must come before the move below, so the panel is the last item of the frame being published.
    if (showsProfile_)
        FrameProfilePanel::Record(*this, engine_.Profile(), engine_.Screen().width, engine_.Screen().height);
    current_.frame = engine_.Time().frameCount;
    last_ = std::move(current_);
    current_ = GuiFrame{};
    pending_.clear();
}

void GuiSystem::InjectClick(const std::string& buttonText) {
    pending_.push_back(Click{true, buttonText, {}});
}

void GuiSystem::InjectClickAt(glm::vec2 pixelsTopLeft) {
    pending_.push_back(Click{false, {}, pixelsTopLeft});
}

void GuiSystem::RecordLabel(const Rect& rect, const std::string& text, const GUIStyle& style) {
    current_.items.push_back(GuiItem{GuiItemKind::Label, rect, text, style, false});
}

bool GuiSystem::RecordButton(const Rect& rect, const std::string& text, const GUIStyle& style) {
    bool clicked = false;
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        // Clicks are tried oldest first and a button takes at most one: two queued "OK" clicks
        // need two matching buttons in the same pass.
        if (it->byText ? it->text == text : rect.Contains(it->point)) {
            pending_.erase(it);
            clicked = true;
            break;
        }
    }
    current_.items.push_back(GuiItem{GuiItemKind::Button, rect, text, style, clicked});
    return clicked;
}

}  // namespace engine
