/*
 * Creates the settings window on demand and destroys it again, holding only a reference to it. The
 * window can also remove itself, so whether it is open is worked out from the object each time and
 * not kept as a flag.
 */
#include "template/ui/SettingsPanel.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "template/ui/SettingsPopup.h"

namespace TamberTemplate::UI {

void SettingsPanel::Open() {
    if (IsOpen()) return;
    engine::Template* prefab = popupPrefab.Get();
    engine::GameObject* window = prefab ? engine::Instantiate(*prefab, gameObject()) : nullptr;
    // Covers an unset prefab, a failed instantiation and a template of the wrong kind in one test.
    if (!window || !window->GetComponent<SettingsPopup>()) {
        engine::Log::Error(
            engine::Format("SettingsPanel on '{}': popupPrefab must be a template with a SettingsPopup; the "
                           "settings stay closed",
                           gameObject()->Name()));
        // A window without a SettingsPopup already exists under the panel by now, so it must be
        // removed or it would stay there untracked.
        if (window) engine::Destroy(window);
        return;
    }
    _popup = window;
}

void SettingsPanel::Close() {
    if (engine::GameObject* window = _popup.Get()) engine::Destroy(window);
    _popup.Reset();
}

// Destruction takes effect at the end of the frame, so a closing window can still be reached
// through the reference. Counting it as closed lets Open make a new one in the same frame.
bool SettingsPanel::IsOpen() const {
    const engine::GameObject* window = _popup.Get();
    return window && !window->IsPendingDestroy();
}

SettingsPopup* SettingsPanel::Popup() const {
    return IsOpen() ? _popup->GetComponent<SettingsPopup>() : nullptr;
}

// Without this the window would still exist when the panel is enabled again.
void SettingsPanel::OnDisable() {
    Close();
}

void SettingsPanel::Describe(engine::TypeBuilder<SettingsPanel>& t) {
    t.Field("popupPrefab", &SettingsPanel::popupPrefab);
    t.Method("Open", &SettingsPanel::Open);
    t.Method("Close", &SettingsPanel::Close);
}

NESTWORK_REGISTER(r.Component<SettingsPanel>());

}  // namespace TamberTemplate::UI
