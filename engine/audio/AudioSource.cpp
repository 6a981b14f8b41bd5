/*
 * Keeps the playback clock of one clip and passes each change on to the audio device through
 * AudioSystem. Enabling registers the source, after which AudioSystem calls Advance every frame;
 * that clock alone decides when the clip ends, and the device is not asked. _playing, _paused and
 * _time hold the state with or without a device, while a _playToken of 0 or below means there is
 * no device sound to control.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
float Audible(const AudioSource& s) {
    return s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f);
}
}  // namespace

void AudioSource::OnEnable() {
    Engine().GetSystem<AudioSystem>().Register(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Once unregistered, the source gets no more Advance calls, so a sound left playing here would
    // never reach its end and a loop would play on.
    Stop();
    Engine().GetSystem<AudioSystem>().Unregister(this);
}

void AudioSource::Play() {
    AudioClip* c = clip.Get();
    if (!c) {
        Log::Warning(
            fmt::format("AudioSource on '{}': Play() without a clip; set clip first", gameObject()->Name()));
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning(
            fmt::format("AudioSource on '{}': cannot play a disabled audio source", gameObject()->Name()));
        return;
    }
    AudioSystem& audio = Engine().GetSystem<AudioSystem>();
    // The token is overwritten below; without this stop a looping sound would play on with nothing
    // left to stop it.
    if (_playToken > 0) audio.DeviceStop(_playToken);
    _playing = true;
    _paused = false;
    _time = 0.0f;
    _playToken = audio.DeviceStart(*c, loop, Audible(*this));
}

void AudioSource::Stop() {
    if (_playToken > 0) Engine().GetSystem<AudioSystem>().DeviceStop(_playToken);
    _playToken = -1;
    _playing = _paused = false;
    _time = 0.0f;
}

void AudioSource::Pause() {
    if (!_playing || _paused) return;
    _paused = true;
    if (_playToken > 0) Engine().GetSystem<AudioSystem>().DevicePause(_playToken, true);
}

void AudioSource::UnPause() {
    if (!_playing || !_paused) return;
    _paused = false;
    if (_playToken > 0) Engine().GetSystem<AudioSystem>().DevicePause(_playToken, false);
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* c = clip.Get();
    _time = std::clamp(seconds, 0.0f, c ? c->Length() : 0.0f);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning(fmt::format("AudioSource on '{}': PlayOneShot() without a clip", gameObject()->Name()));
        return;
    }
    Engine().GetSystem<AudioSystem>().StartOneShot(*oneShot, Audible(*this) * std::max(volumeScale, 0.0f));
}

void AudioSource::Advance(float seconds) {
    if (!_playing || _paused) return;
    const AudioClip* c = clip.Get();
    const float length = c ? c->Length() : 0.0f;
    // Covers a clip removed during play, and keeps a zero length out of the fmod below.
    if (length <= 0.0f) {
        Stop();
        return;
    }
    // Sent every frame so that changes to volume, mute or the system's masterVolume are heard
    // during play.
    if (_playToken > 0) Engine().GetSystem<AudioSystem>().DeviceVolume(_playToken, Audible(*this));
    _time += seconds * std::max(pitch, 0.0f);
    if (_time < length) return;
    // The overshoot is kept: with length 2, time 2.3 becomes 0.3.
    if (loop)
        _time = std::fmod(_time, length);
    else
        Stop();
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("loop", &AudioSource::loop);
    t.Field("mute", &AudioSource::mute);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
