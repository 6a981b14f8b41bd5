#include "template/ui/SettingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "template/managers/PlayerSettings.h"

namespace TamberTemplate::UI {

using Managers::PlayerSettings;

void SettingsPanel::SwitchView::Describe(engine::TypeBuilder<SwitchView>& t) {
    t.Field("background", &SwitchView::background);
    t.Field("label", &SwitchView::label);
}

void SettingsPanel::Start() {
    if (engine::GameObject* window = popup.Get()) window->SetActive(false);
    PlayerSettings* settings = PlayerSettings::ForceRequest();
    engine::Ref<SettingsPanel> self = this;
    _listener = settings->OnChanged.Add([self] {
        if (self) self->Refresh();
    });
    _listenedSettings = settings;
    Refresh();
}

void SettingsPanel::OnDisable() {
    Close();
}

void SettingsPanel::OnDestroy() {
    if (PlayerSettings* settings = _listenedSettings.Get()) settings->OnChanged.Remove(_listener);
}

void SettingsPanel::Open() {
    Refresh();
    if (engine::GameObject* window = popup.Get()) window->SetActive(true);
}

void SettingsPanel::Close() {
    if (engine::GameObject* window = popup.Get()) window->SetActive(false);
}

bool SettingsPanel::IsOpen() const {
    const engine::GameObject* window = popup.Get();
    return window && window->ActiveSelf();
}

void SettingsPanel::ToggleSound() {
    PlayerSettings::ForceRequest()->ToggleSound();
}
void SettingsPanel::ToggleMusic() {
    PlayerSettings::ForceRequest()->ToggleMusic();
}
void SettingsPanel::ToggleHaptics() {
    PlayerSettings::ForceRequest()->ToggleHaptics();
}

void SettingsPanel::Show(const SwitchView& view, bool on) const {
    if (engine::ui::Image* background = view.background.Get()) background->color = on ? onColor : offColor;
    if (engine::ui::Text* label = view.label.Get()) label->SetText(on ? onText : offText);
}

void SettingsPanel::Refresh() {
    const PlayerSettings* settings = PlayerSettings::Instance();
    const bool sound = settings ? settings->Sound() : true;
    const bool music = settings ? settings->Music() : true;
    const bool haptics = settings ? settings->Haptics() : true;
    Show(soundSwitch, sound);
    Show(musicSwitch, music);
    Show(hapticsSwitch, haptics);
}

void SettingsPanel::Describe(engine::TypeBuilder<SettingsPanel>& t) {
    t.Field("popup", &SettingsPanel::popup);
    t.Field("soundSwitch", &SettingsPanel::soundSwitch);
    t.Field("musicSwitch", &SettingsPanel::musicSwitch);
    t.Field("hapticsSwitch", &SettingsPanel::hapticsSwitch);
    t.Field("onColor", &SettingsPanel::onColor);
    t.Field("offColor", &SettingsPanel::offColor);
    t.Field("onText", &SettingsPanel::onText);
    t.Field("offText", &SettingsPanel::offText);
    t.Method("Open", &SettingsPanel::Open);
    t.Method("Close", &SettingsPanel::Close);
    t.Method("ToggleSound", &SettingsPanel::ToggleSound);
    t.Method("ToggleMusic", &SettingsPanel::ToggleMusic);
    t.Method("ToggleHaptics", &SettingsPanel::ToggleHaptics);
}

NESTWORK_REGISTER(r.Record<SettingsPanel::SwitchView>("SettingsPanel.SwitchView"));
NESTWORK_REGISTER(r.Component<SettingsPanel>());

}  // namespace TamberTemplate::UI
