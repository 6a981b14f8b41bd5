#pragma once
// AudioSource: plays an AudioClip on its object.
//
// Playback time is kept by the engine, headless too: it advances with the unscaled frame time
// (times pitch) at the start of every frame (AudioSystem, input phase) while the source plays,
// so a clip played during frame N has advanced by the duration of frame N+1 after it. At the
// clip's end a looping source wraps around; any other stops (IsPlaying() false, time 0).
// Muting or a volume of 0 keeps the time running. Disabling the component or deactivating its
// object stops it. When an audio device is open (windowed runs, or AudioSystem::OpenDevice),
// the mixer plays the clip's file alongside.
#include "engine/assets/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    bool playOnAwake = true;  // plays when enabled, if a clip is set
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed; > 0

    // Plays the clip from the start (restarts a playing source). Warns and does nothing
    // without a clip or on a disabled source.
    void Play();
    // Stops and rewinds to 0.
    void Stop();
    // Pause keeps the time; UnPause continues from it.
    void Pause();
    void UnPause();
    bool IsPlaying() const { return _playing && !_paused; }
    // Seconds into the clip; setting clamps to [0, length].
    float Time() const { return _time; }
    void SetTime(float seconds);
    // Plays clip once at volume x volumeScale, independent of the source's own clip and
    // time (counted by AudioSystem; the source does not become playing).
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);

    // Advances playback by seconds of real time (what the audio system does every frame).
    void Advance(float seconds);

    static void Describe(TypeBuilder<AudioSource>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _playing = false;
    bool _paused = false;
    float _time = 0.0f;
    int _playToken = -1;  // the device's token of the sound while it plays (> 0)
};

}  // namespace engine
