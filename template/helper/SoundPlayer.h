#pragma once
// SoundPlayer: one sound effect for data-bound events. Bind an event of any object of the same
// file to Play() and the clip is played through the run's SoundController (which applies its
// on/off switch and duplicate rule):
//
//     {"type": "SoundPlayer", "id": "popSound", "fields": {"clip": "sounds/lid_pop.wav"}}
//     "OnSelected": [{"target": {"ref": "popSound"}, "method": "Play"}]
//
// Players of the same clip asked in the same frame start it once (the copies would only make it
// louder). A clip that could not be loaded was reported when its file was read; Play() is then
// silent.
// Without a SoundController in the scene, Play() warns once per player and is silent.
#include "engine/assets/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace TamberTemplate::Helper {

class SoundPlayer : public engine::Component {
public:
    engine::Ref<engine::AudioClip> clip;  // editor; the sound played

    // Plays clip through SoundController::Instance() (see the header comment).
    void Play();

    static void Describe(engine::TypeBuilder<SoundPlayer>& t);

private:
    bool _warnedNoController = false;
};

}  // namespace TamberTemplate::Helper
