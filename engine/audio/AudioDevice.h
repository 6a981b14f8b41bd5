#pragma once
// AudioDevice: the SDL2_mixer output used by AudioSystem (chunks cached by file path, one
// mixer channel per playing sound). Plays are identified by tokens so that a stale token of a
// finished sound never stops the sound that reused its channel.
//
// Memory: a sound is decoded whole when it first plays (44.1 kHz stereo, 176 KB a second) and kept
// for the next play; looping sounds whose file is over STREAM_FILE_BYTES (music, ambience: a
// 17-second loop would take 3 MB decoded) are streamed from their file instead, through the
// mixer's music stream, one at a time: while it is busy, another such sound is decoded as usual.
// The browser build (engine/audio/web, OpenAL) keeps every sound as one buffer.
// Decoded bytes are counted as MemoryOwner::Audio (engine/core/MemoryTally.h).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioDevice {
public:
    static constexpr long long STREAM_FILE_BYTES = 128 * 1024;

    // Opens the mixer; Ok() tells whether it worked (error() says why not).
    AudioDevice();
    ~AudioDevice();
    bool Ok() const { return _ok; }
    const std::string& Error() const { return _error; }

    // Starts the sound file; returns a token (> 0), or 0 when it cannot be played.
    int Play(const std::string& filePath, bool loop, float volume);
    void Stop(int token);
    void Pause(int token, bool paused);
    void SetVolume(int token, float volume);
    // True while the sound of token is still playing.
    bool IsPlaying(int token) const;
    // True when token's sound streams from its file (not decoded in memory).
    bool IsStreamed(int token) const;

private:
    struct Chunk;
    Chunk* Load(const std::string& filePath);
    int ChannelOf(int token) const;
    // Starts the file on the music stream; 0 when it is busy or the file does not open.
    int Stream(const std::string& filePath, float volume);
    bool IsMusic(int token) const { return token > 0 && token == _musicToken; }

    bool _ok = false;
    std::string _error;
    std::unordered_map<std::string, std::unique_ptr<Chunk>> _chunks;
    std::vector<int> _tokens;  // current token of each channel
    int _nextToken = 1;
    struct Music;
    std::unique_ptr<Music> _music;  // the streamed sound, if any
    int _musicToken = 0;
};

}  // namespace engine
