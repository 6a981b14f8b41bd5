#pragma once
// SettingsPanel: the settings window of a screen: a button opens `popup`, whose rows switch sound
// effects, music and vibration (PlayerSettings) and whose close button (or backdrop) closes it.
// Buttons reach it through data-bound events: Open, Close, ToggleSound, ToggleMusic,
// ToggleHaptics. Each switch shows its state with its background colour (onColor / offColor) and
// its label (onText / offText), refreshed whenever a setting changes.
//
// The popup starts closed and closes when the panel is hidden (its screen goes away). Touches on
// the panel's buttons and backdrop are UI touches, so they do not start a run.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Notification.h"

namespace engine {
class GameObject;
template <class T>
class TypeBuilder;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace TamberTemplate::Managers {
class PlayerSettings;
}

namespace TamberTemplate::UI {

class SettingsPanel : public engine::Component {
public:
    // The look of one switch.
    struct SwitchView {
        engine::Ref<engine::ui::Image> background;  // coloured by the state
        engine::Ref<engine::ui::Text> label;        // onText / offText
        static void Describe(engine::TypeBuilder<SwitchView>& t);
    };

    engine::Ref<engine::GameObject> popup;                             // editor; the window with the switches
    SwitchView soundSwitch;                                            // editor
    SwitchView musicSwitch;                                            // editor
    SwitchView hapticsSwitch;                                          // editor
    engine::Color onColor = engine::Color::FromBytes(76, 217, 100);    // editor
    engine::Color offColor = engine::Color::FromBytes(142, 142, 147);  // editor
    std::string onText = "ON";                                         // editor
    std::string offText = "OFF";                                       // editor

    void Open();
    void Close();
    bool IsOpen() const;
    void ToggleSound();
    void ToggleMusic();
    void ToggleHaptics();
    // Shows the current settings on the switches.
    void Refresh();

    static void Describe(engine::TypeBuilder<SettingsPanel>& t);

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Show(const SwitchView& view, bool on) const;

    engine::ListenerId _listener = 0;
    engine::Ref<Managers::PlayerSettings> _listenedSettings;
};

}  // namespace TamberTemplate::UI
