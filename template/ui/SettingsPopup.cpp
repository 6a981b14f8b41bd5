/*
 * Keeps the switches of the settings window in step with PlayerSettings. A toggle passes the
 * request on and repaints nothing itself; the OnChanged listener added in Awake calls Refresh,
 * which redraws all four switches. Awake also registers a back-key handler; Close and OnDestroy
 * undo these registrations.
 */
#include "template/ui/SettingsPopup.h"

#include "engine/input/BackNavigation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "template/managers/PlayerSettings.h"

namespace TamberTemplate::UI {

using Managers::PlayerSettings;

void SettingsPopup::SwitchView::Describe(engine::TypeBuilder<SwitchView>& t) {
    t.Field("background", &SwitchView::background);
    t.Field("label", &SwitchView::label);
}

void SettingsPopup::Awake() {
    PlayerSettings* settings = PlayerSettings::ForceRequest();
    // Both lambdas capture this Ref and test it before use, so a call that arrives after the
    // window is gone does nothing.
    engine::Ref<SettingsPopup> self = this;
    _listener = settings->OnChanged.Add([self] {
        if (self) self->Refresh();
    });
    // Must be set before Refresh, which reads the settings through it; while it is empty every
    // switch shows as on.
    _settings = settings;
    Refresh();
    // The back key closes the window while it is up.
    _backHandler = engine::BackNavigation::Add([self] {
        if (!self) return false;
        self->Close();
        return true;
    });
}

void SettingsPopup::OnDestroy() {
    engine::BackNavigation::Remove(_backHandler);
    // The settings object may be gone first, and then there is no listener left to remove.
    if (PlayerSettings* settings = _settings.Get()) settings->OnChanged.Remove(_listener);
}

void SettingsPopup::ToggleSound() {
    PlayerSettings::ForceRequest()->ToggleSound();
}
void SettingsPopup::ToggleMusic() {
    PlayerSettings::ForceRequest()->ToggleMusic();
}
void SettingsPopup::ToggleHaptics() {
    PlayerSettings::ForceRequest()->ToggleHaptics();
}

void SettingsPopup::ToggleShareUsage() {
    PlayerSettings::ForceRequest()->ToggleShareUsage();
}

void SettingsPopup::Close() {
    // Removed here, not left to OnDestroy, because the object lives on until the end of the frame
    // and another back press must not reach it. Zeroing the id keeps OnDestroy from passing the
    // old one again.
    engine::BackNavigation::Remove(_backHandler);
    _backHandler = 0;
    engine::Destroy(gameObject());
}

// Background and label are each optional: a switch lacking one still shows its state by the other.
void SettingsPopup::Show(const SwitchView& view, bool on) const {
    if (engine::ui::Image* background = view.background.Get()) background->color = on ? onColor : offColor;
    if (engine::ui::Text* label = view.label.Get()) label->SetText(on ? onText : offText);
}

void SettingsPopup::Refresh() {
    const PlayerSettings* settings = _settings.Get();
    Show(soundSwitch, settings ? settings->Sound() : true);
    Show(musicSwitch, settings ? settings->Music() : true);
    Show(hapticsSwitch, settings ? settings->Haptics() : true);
    Show(shareUsageSwitch, settings ? settings->ShareUsage() : true);
}

void SettingsPopup::Describe(engine::TypeBuilder<SettingsPopup>& t) {
    t.Field("soundSwitch", &SettingsPopup::soundSwitch);
    t.Field("musicSwitch", &SettingsPopup::musicSwitch);
    t.Field("hapticsSwitch", &SettingsPopup::hapticsSwitch);
    t.Field("shareUsageSwitch", &SettingsPopup::shareUsageSwitch);
    t.Field("onColor", &SettingsPopup::onColor);
    t.Field("offColor", &SettingsPopup::offColor);
    t.Field("onText", &SettingsPopup::onText);
    t.Field("offText", &SettingsPopup::offText);
    t.Method("ToggleSound", &SettingsPopup::ToggleSound);
    t.Method("ToggleMusic", &SettingsPopup::ToggleMusic);
    t.Method("ToggleHaptics", &SettingsPopup::ToggleHaptics);
    t.Method("ToggleShareUsage", &SettingsPopup::ToggleShareUsage);
    t.Method("Close", &SettingsPopup::Close);
}

NESTWORK_REGISTER(r.Record<SettingsPopup::SwitchView>("SettingsPopup.SwitchView"));
NESTWORK_REGISTER(r.Component<SettingsPopup>());

}  // namespace TamberTemplate::UI
