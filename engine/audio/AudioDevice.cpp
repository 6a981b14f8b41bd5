#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/MemoryTally.h"

namespace engine {

struct AudioDevice::Chunk {
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (!chunk) return;
        MemoryTally::Add(MemoryOwner::Audio, -static_cast<int64_t>(chunk->alen));
        Mix_FreeChunk(chunk);
    }
};

struct AudioDevice::Music {
    Mix_Music* music = nullptr;
    ~Music() {
        if (music) Mix_FreeMusic(music);  // halts it first
    }
};

namespace {
constexpr int kChannels = 32;
constexpr int kMusicSlot = 63;  // the low six bits of a streamed sound's token
}  // namespace

AudioDevice::AudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = fmt::format("SDL audio: {}", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error_ = fmt::format("SDL_mixer: {}", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    tokens_.assign(kChannels, 0);
    ok_ = true;
}

AudioDevice::~AudioDevice() {
    if (!ok_) return;
    Mix_HaltChannel(-1);
    music_.reset();
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioDevice::Chunk* AudioDevice::Load(const std::string& filePath) {
    auto it = chunks_.find(filePath);
    if (it != chunks_.end()) return it->second.get();
    auto chunk = std::make_unique<Chunk>();
    chunk->chunk = Mix_LoadWAV(filePath.c_str());
    if (!chunk->chunk)
        Log::Error(fmt::format("Audio: cannot load '{}': {}", filePath, Mix_GetError()));
    else
        MemoryTally::Add(MemoryOwner::Audio, static_cast<int64_t>(chunk->chunk->alen));  // decoded PCM
    // A failed load is cached too, so it is reported once.
    return chunks_.emplace(filePath, std::move(chunk)).first->second.get();
}

int AudioDevice::Stream(const std::string& filePath, float volume) {
    if (music_ && Mix_PlayingMusic()) return 0;
    music_.reset();
    auto music = std::make_unique<Music>();
    music->music = Mix_LoadMUS(filePath.c_str());
    if (!music->music || Mix_PlayMusic(music->music, -1) != 0) return 0;  // decoded instead
    Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    music_ = std::move(music);
    nextToken_ = nextToken_ % (1 << 24) + 1;
    musicToken_ = (nextToken_ << 6) | kMusicSlot;
    return musicToken_;
}

int AudioDevice::Play(const std::string& filePath, bool loop, float volume) {
    if (!ok_ || filePath.empty()) return 0;
    if (loop && !chunks_.count(filePath)) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(filePath, ec);
        if (!ec && static_cast<long long>(size) > kStreamFileBytes)
            if (const int token = Stream(filePath, volume)) return token;
    }
    Chunk* c = Load(filePath);
    if (!c->chunk) return 0;
    const int channel = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;
    Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    nextToken_ = nextToken_ % (1 << 24) + 1;
    const int token = (nextToken_ << 6) | channel;
    tokens_[channel] = token;
    return token;
}

int AudioDevice::ChannelOf(int token) const {
    if (token <= 0) return -1;
    const int channel = token & 63;
    return channel < kChannels && tokens_[channel] == token ? channel : -1;
}

void AudioDevice::Stop(int token) {
    if (IsMusic(token)) {
        music_.reset();
        musicToken_ = 0;
        return;
    }
    const int ch = ChannelOf(token);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    tokens_[ch] = 0;
}

void AudioDevice::Pause(int token, bool paused) {
    if (IsMusic(token)) {
        if (paused)
            Mix_PauseMusic();
        else
            Mix_ResumeMusic();
        return;
    }
    const int ch = ChannelOf(token);
    if (ch < 0) return;
    if (paused)
        Mix_Pause(ch);
    else
        Mix_Resume(ch);
}

void AudioDevice::SetVolume(int token, float volume) {
    if (IsMusic(token)) {
        Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        return;
    }
    const int ch = ChannelOf(token);
    if (ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool AudioDevice::IsPlaying(int token) const {
    if (IsMusic(token)) return music_ && Mix_PlayingMusic() != 0;
    const int ch = ChannelOf(token);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

bool AudioDevice::IsStreamed(int token) const {
    return IsMusic(token);
}

}  // namespace engine
