/*
 * Starts the looping music of the active scene and lets other code mute it. Awake decides which
 * controller owns the per-run slot, Start builds the source and picks the clip, and SwitchSound
 * may come before or after Start because the wish is kept in _isOn.
 */
#include "template/managers/MusicController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Registration.h"
#include "engine/reflect/TypeBuilder.h"

namespace TamberTemplate::Managers {
namespace {
struct Registration {
    engine::Ref<MusicController> controller;
};
engine::Ref<MusicController>& Slot() {
    return engine::Engine::Current().Storage<Registration>().controller;
}
}  // namespace

void MusicController::SceneMusic::Describe(engine::TypeBuilder<SceneMusic>& t) {
    t.Field("sceneIndex", &SceneMusic::sceneIndex);
    t.Field("musicClip", &SceneMusic::musicClip);
}

MusicController* MusicController::instance() {
    return Slot().Get();
}

MusicController* MusicController::Request() {
    MusicController* registered = instance();
    if (!registered) engine::Log::Error("There is no music controller in scene");
    return registered;
}

void MusicController::Awake() {
    engine::Ref<MusicController>& slot = Slot();
    // The slot also takes a new controller once the earlier one is destroyed, since its reference
    // then reads as empty.
    if (slot && slot.Get() != this) {
        // The removal waits for the end of the frame; until then this one must not start music.
        _isDuplicate = true;
        engine::Destroy(this);
        return;
    }
    slot = this;
}

void MusicController::Start() {
    if (_isDuplicate) return;
    engine::AudioSource* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    // PlayerSettings can switch the music off before this source exists, so the kept switch is
    // taken over here.
    source->mute = !_isOn;
    _musicSource = source;

    const int buildIndex = Engine().ActiveScene().BuildIndex();
    // There is no break, so the last match wins: with entries {1, A} and {1, B}, scene 1 plays B.
    // A last match without a clip ends in the error below.
    for (const SceneMusic& entry : sceneMusics)
        if (entry.sceneIndex == buildIndex) source->clip = entry.musicClip;
    if (!source->clip) {
        engine::Log::Error(engine::Format("Couldn't find music clip for this scene index: {}", buildIndex));
        // Only the component goes, as this is passed rather than gameObject().
        engine::Destroy(this);
        return;
    }
    source->Play();
}

void MusicController::SwitchSound(bool on) {
    _isOn = on;
    if (engine::AudioSource* source = _musicSource.Get()) source->mute = !on;
}

engine::AudioSource* MusicController::MusicSource() const {
    return _musicSource.Get();
}

void MusicController::Describe(engine::TypeBuilder<MusicController>& t) {
    t.Field("sceneMusics", &MusicController::sceneMusics);
    t.Method("SwitchSound", &MusicController::SwitchSound);
}

NESTWORK_REGISTER(r.Record<MusicController::SceneMusic>("MusicController.SceneMusic"));
NESTWORK_REGISTER(r.Component<MusicController>());

}  // namespace TamberTemplate::Managers
