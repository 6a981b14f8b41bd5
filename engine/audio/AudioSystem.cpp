#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"

namespace engine {

AudioSystem::AudioSystem(engine::Engine& engine) : engine_(engine) {}
AudioSystem::~AudioSystem() = default;

bool AudioSystem::OpenDevice() {
    return OpenDevice(nullptr);
}

bool AudioSystem::OpenDevice(std::unique_ptr<AudioDevice> opened) {
    if (device_) return true;
    auto device = opened ? std::move(opened) : std::make_unique<AudioDevice>();
    if (!device->Ok()) {
        Log::Warning(fmt::format("Audio: no sound device ({}); the game runs silent", device->Error()));
        return false;
    }
    device_ = std::move(device);
    return true;
}

void AudioSystem::CloseDevice() {
    device_.reset();
}

void AudioSystem::Register(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
    std::erase(sources_, s);
}

void AudioSystem::StartOneShot(const AudioClip& clip, float volume) {
    ++oneShotCount_;
    oneShots_.push_back({clip.Name(), volume, clip.Length()});
    if (device_) device_->Play(clip.FilePath(), false, volume * masterVolume);
}

int AudioSystem::DeviceStart(const AudioClip& clip, bool loop, float volume) {
    // The mixer cannot seek into a chunk: a sound always starts at its beginning there, while
    // the engine's clock keeps the exact time.
    return device_ ? device_->Play(clip.FilePath(), loop, volume * masterVolume) : 0;
}

void AudioSystem::DeviceStop(int token) {
    if (device_) device_->Stop(token);
}
void AudioSystem::DevicePause(int token, bool paused) {
    if (device_) device_->Pause(token, paused);
}
void AudioSystem::DeviceVolume(int token, float volume) {
    if (device_) device_->SetVolume(token, volume * masterVolume);
}

void AudioSystem::Input() {
    const float dt = engine_.Time().unscaledDeltaTime;
    // Advance runs no game code and a source that stops stays registered, so the list holds
    // still while we walk it (by index all the same, bounds checked each step).
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->Advance(dt);
    for (OneShot& o : oneShots_) o.remaining -= dt;
    std::erase_if(oneShots_, [](const OneShot& o) { return o.remaining <= 0.0f; });
}

}  // namespace engine
