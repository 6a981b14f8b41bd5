// AudioDevice for the browser build: Emscripten's OpenAL, which plays through Web Audio. The
// same interface as the desktop's SDL2_mixer device (engine/audio/AudioDevice.h): sounds are
// cached by file path, one source per playing sound, tokens so a stale token never stops the
// sound that reused its source.
//
// Files are PCM WAV (8 or 16 bit, mono or stereo), the format of the game's sounds; a file of
// another format is refused with one warning and plays silence. The browser keeps the audio
// context suspended until the first touch or click (engine/platform/web/BrowserCanvas resumes it).
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <fmt/format.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryTally.h"

namespace engine {

struct AudioDevice::Chunk {
    ALuint buffer = 0;
    int64_t bytes = 0;  // PCM handed to OpenAL
    ~Chunk() {
        if (buffer) alDeleteBuffers(1, &buffer);
        MemoryTally::Add(MemoryOwner::Audio, -bytes);
    }
};

// The browser's OpenAL takes every sound as one buffer: nothing streams.
struct AudioDevice::Music {};

namespace {

constexpr int SOURCES = 32;

struct OpenAL {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint sources[SOURCES] = {};
};
OpenAL al;  // one output per process, like the desktop mixer

uint32_t Read32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The PCM samples of a WAV file; false with *error when the file is not one.
bool DecodeWav(const std::vector<uint8_t>& file, ALenum& format, ALsizei& rate, const uint8_t*& data,
               ALsizei& size, std::string& error) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) || std::memcmp(file.data() + 8, "WAVE", 4)) {
        error = "not a WAV file";
        return false;
    }
    int channels = 0, bits = 0;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint8_t* chunk = file.data() + at;
        const uint32_t length = Read32(chunk + 4);
        const size_t body = at + 8;
        if (length > file.size() - body) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (!std::memcmp(chunk, "fmt ", 4) && length >= 16) {
            if (Read16(chunk + 8) != 1) {
                error = "not PCM";
                return false;
            }
            channels = Read16(chunk + 10);
            rate = static_cast<ALsizei>(Read32(chunk + 12));
            bits = Read16(chunk + 22);
            haveFormat = true;
        } else if (!std::memcmp(chunk, "data", 4) && haveFormat) {
            if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate <= 0) {
                error = "only 8 or 16-bit mono or stereo PCM plays";
                return false;
            }
            format = channels == 1 ? (bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16)
                                   : (bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16);
            data = file.data() + body;
            size = static_cast<ALsizei>(length - length % (channels * bits / 8));
            return true;
        }
        at = body + length + (length & 1);
    }
    error = "no format or data chunk";
    return false;
}

}  // namespace

AudioDevice::AudioDevice() {
    if (!al.device) {
        al.device = alcOpenDevice(nullptr);
        al.context = al.device ? alcCreateContext(al.device, nullptr) : nullptr;
        if (!al.context) {
            _error = "no Web Audio output (OpenAL)";
            if (al.device) alcCloseDevice(al.device);
            al.device = nullptr;
            return;
        }
        alcMakeContextCurrent(al.context);
        alGenSources(SOURCES, al.sources);
    }
    _tokens.assign(SOURCES, 0);
    _ok = true;
}

AudioDevice::~AudioDevice() {
    if (!_ok) return;
    for (ALuint s : al.sources) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
    }
    _chunks.clear();
}

AudioDevice::Chunk* AudioDevice::Load(const std::string& filePath) {
    auto it = _chunks.find(filePath);
    if (it != _chunks.end()) return it->second.get();
    auto chunk = std::make_unique<Chunk>();
    std::ifstream in(filePath, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ALenum format = 0;
    ALsizei rate = 0, size = 0;
    const uint8_t* data = nullptr;
    std::string error;
    if (!in.is_open() && file.empty()) error = "cannot read the file";
    if (error.empty() && DecodeWav(file, format, rate, data, size, error)) {
        alGenBuffers(1, &chunk->buffer);
        alBufferData(chunk->buffer, format, data, size, rate);
        chunk->bytes = size;
        MemoryTally::Add(MemoryOwner::Audio, chunk->bytes);
    } else {
        Log::Warning(fmt::format("Audio: {} does not play in the browser: {}", filePath, error));
    }
    return _chunks.emplace(filePath, std::move(chunk)).first->second.get();
}

int AudioDevice::ChannelOf(int token) const {
    for (int c = 0; c < static_cast<int>(_tokens.size()); ++c)
        if (_tokens[c] == token) return c;
    return -1;
}

int AudioDevice::Play(const std::string& filePath, bool loop, float volume) {
    if (!_ok) return 0;
    Chunk* chunk = Load(filePath);
    if (!chunk->buffer) return 0;
    int free = -1;
    for (int c = 0; c < SOURCES && free < 0; ++c) {
        ALint state = AL_STOPPED;
        alGetSourcei(al.sources[c], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING && state != AL_PAUSED) free = c;
    }
    if (free < 0) return 0;  // every source busy: this sound is dropped, like a full mixer
    const ALuint s = al.sources[free];
    alSourcei(s, AL_BUFFER, static_cast<ALint>(chunk->buffer));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_GAIN, volume);
    alSourcePlay(s);
    _tokens[free] = _nextToken++;
    return _tokens[free];
}

void AudioDevice::Stop(int token) {
    const int c = ChannelOf(token);
    if (c >= 0) alSourceStop(al.sources[c]);
}

void AudioDevice::Pause(int token, bool paused) {
    const int c = ChannelOf(token);
    if (c < 0) return;
    if (paused)
        alSourcePause(al.sources[c]);
    else
        alSourcePlay(al.sources[c]);
}

void AudioDevice::SetVolume(int token, float volume) {
    const int c = ChannelOf(token);
    if (c >= 0) alSourcef(al.sources[c], AL_GAIN, volume);
}

int AudioDevice::Stream(const std::string&, float) {
    return 0;
}

bool AudioDevice::IsStreamed(int) const {
    return false;
}

bool AudioDevice::IsPlaying(int token) const {
    const int c = ChannelOf(token);
    if (c < 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(al.sources[c], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace engine
