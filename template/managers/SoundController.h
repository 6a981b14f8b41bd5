#pragma once
// SoundController: plays one-shot sound effects. Each effect gets an AudioSource of its own on
// the controller's object, which is removed one second after the clip ends (game time), so a
// clip counts as playing from its start until then. Unless enableDuplicateClips is set, a clip
// still held by a source of this object is not started again. Switched off, new effects are
// refused; those already playing go on.
//
// Game code does not call it: data-bound events reach it through SoundPlayer components (or
// CreateSoundEffect from code).
#include "engine/assets/AudioClip.h"
#include "template/managers/Singleton.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Managers {

class SoundController : public Singleton<SoundController> {
public:
    bool enableDuplicateClips = false;  // editor; a clip may start while it is still held

    // Plays clip once (see the header comment). A null clip is ignored.
    void CreateSoundEffect(engine::AudioClip* clip);
    // True when an AudioSource on this object holds clip.
    bool IsClipPlaying(const engine::AudioClip* clip) const;
    // Effects on or off; those playing go on.
    void SwitchSound(bool on);
    bool isOn() const { return _isOn; }

    static void Describe(engine::TypeBuilder<SoundController>& t);

private:
    bool _isOn = true;
};

}  // namespace TamberTemplate::Managers
