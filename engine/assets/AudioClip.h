#pragma once
// AudioClip: a sound file known by its format and length (seconds, known without an audio
// device). WAV (integer PCM) and OGG Vorbis files are read and checked against the file by
// engine/assets/SoundFile.h, so the mixer, which plays FilePath(), only gets files that passed.
#include <cstdint>
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    AudioClip() = default;
    // A clip made in code (no file), e.g. for tests: its length is samples / frequency.
    AudioClip(int64_t samples, int channels, int frequency);

    // Length in seconds.
    float Length() const {
        return _frequency > 0 ? static_cast<float>(static_cast<double>(_samples) / _frequency) : 0.0f;
    }
    // Sample frames (samples per channel).
    int64_t Samples() const { return _samples; }
    int Channels() const { return _channels; }
    int Frequency() const { return _frequency; }
    // Absolute path of the sound file; empty for clips made in code.
    const std::string& FilePath() const { return _filePath; }

    // Reads a .wav or .ogg file's format and length; false with a message (clip unchanged) on failure.
    bool LoadFromFile(const std::string& absolutePath, std::string& error);

private:
    int64_t _samples = 0;
    int _channels = 0;
    int _frequency = 0;
    std::string _filePath;
};

}  // namespace engine
