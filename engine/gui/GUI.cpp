/*
 * Passes static GUI calls on to the GuiSystem of the current engine, where labels and buttons are
 * recorded. Without an engine the call logs an error and records nothing.
 */
#include "engine/gui/GUI.h"
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/gui/GuiSystem.h"

namespace engine {
namespace {
GuiSystem* CurrentGui(const char* call) {
    engine::Engine* e = Engine::CurrentOrNull();
    if (!e) {
        Log::Error(fmt::format("GUI::{} called without a running engine; call it from OnGUI", call));
        return nullptr;
    }
    return &e->GetSystem<GuiSystem>();
}
}  // namespace

void GUI::Label(const Rect& rect, const std::string& text, const GUIStyle& style) {
    if (GuiSystem* gui = CurrentGui("Label")) gui->RecordLabel(rect, text, style);
}

bool GUI::Button(const Rect& rect, const std::string& text, const GUIStyle& style) {
    GuiSystem* gui = CurrentGui("Button");
    // Without an engine the button reads as not clicked.
    return gui && gui->RecordButton(rect, text, style);
}

}  // namespace engine
