#pragma once
// AudioSystem: advances the playback time of every playing AudioSource once per frame (input
// phase, unscaled time) and, when an audio device is open, plays the sounds through
// SDL2_mixer. Without a device (headless tests) nothing is heard and nothing else changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AudioSource;
class AudioClip;
class AudioDevice;

class AudioSystem : public System {
public:
    explicit AudioSystem(engine::Engine& engine);
    ~AudioSystem() override;
    int Priority() const override { return -100; }

    // Opens the mixer on SDL's audio device (SDL_AUDIODRIVER=dummy gives a silent one). False
    // with an error logged when it cannot; playback time keeps working either way.
    bool OpenDevice();
    // The same with a device already made (a window's opening makes it on its thread); none:
    // opens one now.
    bool OpenDevice(std::unique_ptr<AudioDevice> opened);
    void CloseDevice();
    bool HasDevice() const { return _device != nullptr; }

    // Global volume multiplier (0..1) and pause of every source.
    float masterVolume = 1.0f;

    // Sources that are enabled, in enable order.
    const std::vector<AudioSource*>& Sources() const { return _sources; }

    // One-shots started so far (for tests and tools).
    struct OneShot {
        std::string clipName;
        float volume;
        float remaining;  // seconds until it ends
    };
    const std::vector<OneShot>& ActiveOneShots() const { return _oneShots; }
    int OneShotCount() const { return _oneShotCount; }

    // Called by AudioSource; not for game code.
    void Register(AudioSource* s);
    void Unregister(AudioSource* s);
    void StartOneShot(const AudioClip& clip, float volume);
    // Starts a clip on the device; a token (> 0) for the calls below, 0 without a device.
    int DeviceStart(const AudioClip& clip, bool loop, float volume);
    void DeviceStop(int token);
    void DevicePause(int token, bool paused);
    void DeviceVolume(int token, float volume);

    void Input() override;

private:
    engine::Engine& _engine;
    std::vector<AudioSource*> _sources;
    std::vector<OneShot> _oneShots;
    int _oneShotCount = 0;
    std::unique_ptr<AudioDevice> _device;
};

}  // namespace engine
