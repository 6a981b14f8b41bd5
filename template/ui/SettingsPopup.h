#pragma once
// SettingsPopup: the settings window: rows that switch sound effects, music, vibration and the
// sharing of anonymous usage data (PlayerSettings), each showing its state by its background colour (onColor / offColor) and its
// label (onText / offText), refreshed whenever a setting changes; Close() (its done button, its
// backdrop, the back key: engine::BackNavigation) removes the window. Buttons reach it through data-bound events.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/Notification.h"

namespace engine {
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

class SettingsPopup : public engine::Component {
public:
    // The look of one switch.
    struct SwitchView {
        engine::Ref<engine::ui::Image> background;  // coloured by the state
        engine::Ref<engine::ui::Text> label;        // onText / offText
        static void Describe(engine::TypeBuilder<SwitchView>& t);
    };

    SwitchView soundSwitch;                                            // editor
    SwitchView musicSwitch;                                            // editor
    SwitchView hapticsSwitch;                                          // editor
    SwitchView shareUsageSwitch;                                       // editor
    engine::Color onColor = engine::Color::FromBytes(76, 217, 100);    // editor
    engine::Color offColor = engine::Color::FromBytes(142, 142, 147);  // editor
    std::string onText = "ON";                                         // editor
    std::string offText = "OFF";                                       // editor

    void ToggleSound();
    void ToggleMusic();
    void ToggleHaptics();
    void ToggleShareUsage();
    // Removes the window (at the end of the frame).
    void Close();
    // Shows the current settings on the switches.
    void Refresh();

    static void Describe(engine::TypeBuilder<SettingsPopup>& t);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Show(const SwitchView& view, bool on) const;

    engine::ListenerId _listener = 0;
    engine::Ref<Managers::PlayerSettings> _settings;
    int _backHandler = 0;  // BackNavigation id while the window is up
};

}  // namespace TamberTemplate::UI
