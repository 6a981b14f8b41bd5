/*
 * Awake caches up to three text components, and UpdateText builds the full string and hands it to
 * the first one that is there. Awake has to run first, because until then the references are empty
 * and UpdateText only logs.
 */
#include "template/ui/TextController.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasText.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace TamberTemplate::UI {

void TextController::Describe(engine::TypeBuilder<TextController>& t) {
    t.Field("prefix", &TextController::prefix);
    t.Field("suffix", &TextController::suffix);
    t.Method("UpdateText", &TextController::UpdateText);
}

void TextController::Awake() {
    _textUI = GetComponent<engine::ui::Text>();
    _textMesh = GetComponent<engine::ui::WorldText>();
    _textMeshUI = GetComponent<engine::ui::CanvasText>();
}

void TextController::UpdateText(std::string text) {
    // With prefix "$" and suffix "K", the text "50" becomes "$50K". The string can be moved in
    // each branch because only one of them runs.
    std::string s = prefix + text + suffix;
    if (engine::ui::Text* label = _textUI.Get())
        label->SetText(std::move(s));
    else if (engine::ui::WorldText* world = _textMesh.Get())
        world->SetText(std::move(s));
    else if (engine::ui::CanvasText* canvas = _textMeshUI.Get())
        canvas->SetText(std::move(s));
    else
        engine::Log::Error("There are no any text component on this object!");
}

NESTWORK_REGISTER(r.Component<TextController>());

}  // namespace TamberTemplate::UI
