#pragma once
// SettingsPanel: the settings entry of a screen: its button (bound in data to Open) makes the
// settings window from popupPrefab (a SettingsPopup) under the panel; the window's own close
// button or backdrop closes it, as does Close(). The window exists only while it is open, so a
// closed panel costs the UI layout nothing but its button.
//
// The window closes when the panel is hidden (its screen goes away). Touches on the panel's
// button and on the window are UI touches, so they do not start a run.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Template;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::UI {

class SettingsPopup;

class SettingsPanel : public engine::Component {
public:
    engine::Ref<engine::Template> popupPrefab;  // editor; the settings window (with a SettingsPopup)

    // Makes the window (when it is not open already). Logs an error without a usable prefab.
    void Open();
    // Closes the window, if open.
    void Close();
    bool IsOpen() const;
    // The open window, or nullptr.
    SettingsPopup* Popup() const;

    static void Describe(engine::TypeBuilder<SettingsPanel>& t);

protected:
    void OnDisable() override;

private:
    engine::Ref<engine::GameObject> _popup;
};

}  // namespace TamberTemplate::UI
