#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

namespace engine {

AudioSystem::AudioSystem(engine::Engine& engine) : _engine(engine) {}
AudioSystem::~AudioSystem() = default;

bool AudioSystem::OpenDevice() {
    return OpenDevice(nullptr);
}

bool AudioSystem::OpenDevice(std::unique_ptr<AudioDevice> opened) {
    if (_device) return true;
    auto device = opened ? std::move(opened) : std::make_unique<AudioDevice>();
    if (!device->Ok()) {
        Log::Warning(fmt::format("Audio: no sound device ({}); the game runs silent", device->Error()));
        return false;
    }
    _device = std::move(device);
    return true;
}

void AudioSystem::CloseDevice() {
    _device.reset();
}

void AudioSystem::Register(AudioSource* s) {
    if (std::find(_sources.begin(), _sources.end(), s) == _sources.end()) _sources.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
    std::erase(_sources, s);
}

void AudioSystem::StartOneShot(const AudioClip& clip, float volume) {
    ++_oneShotCount;
    _oneShots.push_back({clip.Name(), volume, clip.Length()});
    if (_device) _device->Play(clip.FilePath(), false, volume * masterVolume);
}

int AudioSystem::DeviceStart(const AudioClip& clip, bool loop, float volume) {
    // The mixer cannot seek into a chunk: a sound always starts at its beginning there, while
    // the engine's clock keeps the exact time.
    return _device ? _device->Play(clip.FilePath(), loop, volume * masterVolume) : 0;
}

void AudioSystem::DeviceStop(int token) {
    if (_device) _device->Stop(token);
}
void AudioSystem::DevicePause(int token, bool paused) {
    if (_device) _device->Pause(token, paused);
}
void AudioSystem::DeviceVolume(int token, float volume) {
    if (_device) _device->SetVolume(token, volume * masterVolume);
}

void AudioSystem::Input() {
    const float dt = _engine.Time().unscaledDeltaTime;
    // Advance runs no game code and a source that stops stays registered, so the list holds
    // still while we walk it (by index all the same, bounds checked each step).
    for (size_t i = 0; i < _sources.size(); ++i) _sources[i]->Advance(dt);
    for (OneShot& o : _oneShots) o.remaining -= dt;
    std::erase_if(_oneShots, [](const OneShot& o) { return o.remaining <= 0.0f; });
}

}  // namespace engine
