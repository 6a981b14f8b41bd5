#pragma once
// AudioDevice: the SDL2_mixer output used by AudioSystem (chunks cached by file path, one
// mixer channel per playing sound). Plays are identified by tokens so that a stale token of a
// finished sound never stops the sound that reused its channel.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioDevice {
public:
    // Opens the mixer; Ok() tells whether it worked (error() says why not).
    AudioDevice();
    ~AudioDevice();
    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }

    // Starts the sound file; returns a token (> 0), or 0 when it cannot be played.
    int Play(const std::string& filePath, bool loop, float volume);
    void Stop(int token);
    void Pause(int token, bool paused);
    void SetVolume(int token, float volume);
    // True while the sound of token is still playing.
    bool IsPlaying(int token) const;

private:
    struct Chunk;
    Chunk* Load(const std::string& filePath);
    int ChannelOf(int token) const;

    bool ok_ = false;
    std::string error_;
    std::unordered_map<std::string, std::unique_ptr<Chunk>> chunks_;
    std::vector<int> tokens_;  // current token of each channel
    int nextToken_ = 1;
};

}  // namespace engine
