/*
 * Polls the engine for saved-data resets until some turn up, then runs a timed message on the
 * object's own text label: Start blanks the label, Update fills it, counts the time down and
 * blanks it again.
 */
#include "template/ui/SavedDataNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/SavedDataResets.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace TamberTemplate::UI {

void SavedDataNotice::Describe(engine::TypeBuilder<SavedDataNotice>& t) {
    t.Field("showSeconds", &SavedDataNotice::showSeconds);
}

void SavedDataNotice::SetLabel(const char* text) {
    if (engine::ui::Text* label = GetComponent<engine::ui::Text>())
        label->SetText(text);
    else
        engine::Log::Error("SavedDataNotice: add a Text component to " + gameObject()->Name() +
                           " to show the notice");
}

void SavedDataNotice::Start() {
    SetLabel("");
}

void SavedDataNotice::Update() {
    // Once _shown is set, the short circuit skips TakeSavedDataResets, so this component takes no
    // further resets.
    if (!_shown && !engine::TakeSavedDataResets().empty()) {
        _shown = true;
        _left = showSeconds;
        SetLabel(MESSAGE);
        return;
    }
    if (_left > 0.0f) {
        _left -= Engine().Time().unscaledDeltaTime;
        if (_left <= 0.0f) SetLabel("");
    }
}

NESTWORK_REGISTER(r.Component<SavedDataNotice>());

}  // namespace TamberTemplate::UI
