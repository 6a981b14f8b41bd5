#pragma once
// MusicController: plays one looping music clip, chosen by the build index of the active scene.
//
// It keeps a registration of its own (not the Singleton base): at creation the first controller
// of the run registers itself; a later one removes itself (the component only, its object stays)
// while the first goes on playing. The registration is not cleared on destruction (a destroyed
// controller reads as none) and the object does not outlive its scene.
//
// Before its first frame it adds an AudioSource to its object (looping, muted while switched
// off), takes the clip of the last sceneMusics entry whose sceneIndex is the active scene's build
// index and plays it. Without a match it logs "Couldn't find music clip for this scene index: N"
// and removes itself; the added source stays, silent. Switching off mutes the music, which keeps
// running, so switching on again goes on where the music is.
#include <vector>

#include "engine/assets/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace TamberTemplate::Managers {

class MusicController : public engine::Component {
public:
    struct SceneMusic {
        int sceneIndex = 0;                        // a scene build index
        engine::Ref<engine::AudioClip> musicClip;  // the music of that scene
        static void Describe(engine::TypeBuilder<SceneMusic>& t);
    };

    std::vector<SceneMusic> sceneMusics;  // editor; which clip plays in which scene

    // The registered controller of this run, or nullptr (no search, no message).
    static MusicController* instance();
    // The registered controller; logs "There is no music controller in scene" when there is none.
    static MusicController* Request();

    // Music on (unmuted) or off (muted, still running). Before the first frame it only sets isOn.
    void SwitchSound(bool on);
    bool isOn() const { return _isOn; }
    // The source the music plays on (none before the first frame).
    engine::AudioSource* MusicSource() const;

    static void Describe(engine::TypeBuilder<MusicController>& t);

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::AudioSource> _musicSource;
    bool _isOn = true;
    bool _isDuplicate = false;
};

}  // namespace TamberTemplate::Managers
