/*
 * Plays sound files through SDL_mixer, whose functions are looked up at run time into one shared
 * table. Play() either streams a large looping file as the mixer's single music or decodes the
 * file into a cached chunk and starts it on a free channel. Both paths return a positive token
 * that packs a running number above a six-bit slot. The other calls turn it back into the music or
 * a channel, and a token whose channel has since been reused matches nothing.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/MemoryTally.h"

namespace engine {

namespace {

// Must stay at or below 63: a channel number has to fit the token's six bits and differ from
// MUSIC_SLOT.
constexpr int CHANNELS = 32;
constexpr int MUSIC_SLOT = 63;  // the low six bits of a streamed sound's token

// SDL2_mixer is opened with the first device, not linked: its decoders bring some forty libraries
// (FluidSynth, GLib, JACK, PulseAudio, libsndfile ...) whose loading would cost every run about
// 6 ms before main(), and most runs (headless play, tests, tools) never open a device.
constexpr const char* MIXER_LIBRARY = "libSDL2_mixer-2.0.so.0";

// decltype only takes each function's type from the header, so nothing here needs the library at
// link time. The pointers may be called only when error is empty.
struct MixerApi {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_LoadMUS) loadMus = nullptr;
    decltype(&Mix_FreeMusic) freeMusic = nullptr;
    decltype(&Mix_PlayMusic) playMusic = nullptr;
    decltype(&Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&Mix_PlayingMusic) playingMusic = nullptr;
    std::string error;  // empty when every function was found
};

// The pointer is cast to whatever signature the field has, so a name paired with the wrong field
// goes unnoticed. Only the first missing function is recorded.
template <class F>
void Find(void* library, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(::dlsym(library, name));
    if (!out && error.empty()) error = fmt::format("{} has no {}", MIXER_LIBRARY, name);
}

// ALSA prints its own errors to stderr (eight lines when a machine has no sound card) before SDL
// reports the failure we turn into one clear warning. Its error handler is set to a silent one in
// the library SDL will use (loaded here, by its soname, the same instance SDL's backend opens).
extern "C" void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void SilenceAlsa() {
    static const bool done = [] {
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return true;  // no ALSA here: nothing will print
        using SetHandler = int (*)(AlsaErrorHandler);
        if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
            set(&SilentAlsaError);
        return true;
    }();
    (void)done;
}

MixerApi OpenMixer() {
    MixerApi api;
    // Kept open for the life of the process, as a linked library would be.
    void* library = ::dlopen(MIXER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = ::dlerror();
        api.error = fmt::format("cannot load {} ({})", MIXER_LIBRARY, why ? why : "unknown error");
        return api;
    }
    Find(library, "Mix_OpenAudio", api.openAudio, api.error);
    Find(library, "Mix_CloseAudio", api.closeAudio, api.error);
    Find(library, "Mix_Init", api.init, api.error);
    Find(library, "Mix_Quit", api.quit, api.error);
    Find(library, "Mix_AllocateChannels", api.allocateChannels, api.error);
    Find(library, "Mix_LoadWAV_RW", api.loadWavRw, api.error);
    Find(library, "Mix_FreeChunk", api.freeChunk, api.error);
    Find(library, "Mix_PlayChannelTimed", api.playChannelTimed, api.error);
    Find(library, "Mix_HaltChannel", api.haltChannel, api.error);
    Find(library, "Mix_Pause", api.pause, api.error);
    Find(library, "Mix_Resume", api.resume, api.error);
    Find(library, "Mix_Volume", api.volume, api.error);
    Find(library, "Mix_Playing", api.playing, api.error);
    Find(library, "Mix_LoadMUS", api.loadMus, api.error);
    Find(library, "Mix_FreeMusic", api.freeMusic, api.error);
    Find(library, "Mix_PlayMusic", api.playMusic, api.error);
    Find(library, "Mix_PauseMusic", api.pauseMusic, api.error);
    Find(library, "Mix_ResumeMusic", api.resumeMusic, api.error);
    Find(library, "Mix_VolumeMusic", api.volumeMusic, api.error);
    Find(library, "Mix_PlayingMusic", api.playingMusic, api.error);
    return api;
}

// The mixer's functions, looked up on first use (main thread only, like every device call).
const MixerApi& Mixer() {
    // A failed lookup is kept as well, so a later device reports the same error without trying
    // again.
    static const MixerApi api = OpenMixer();
    return api;
}

}  // namespace

// Owns one decoded sound. It must be destroyed while the mixer is open, and alen is read before
// the free so the tally gives back what Load() added.
struct AudioDevice::Chunk {
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (!chunk) return;
        MemoryTally::Add(MemoryOwner::Audio, -static_cast<int64_t>(chunk->alen));
        Mixer().freeChunk(chunk);
    }
};

struct AudioDevice::Music {
    Mix_Music* music = nullptr;
    ~Music() {
        if (music) Mixer().freeMusic(music);  // halts it first
    }
};

AudioDevice::AudioDevice() {
    // With a function missing the table holds null pointers, so no mixer call may come before this
    // check.
    if (const std::string& missing = Mixer().error; !missing.empty()) {
        _error = fmt::format("SDL_mixer: {}", missing);
        return;
    }
    // Has to precede SDL's audio start, which is when ALSA would print.
    SilenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _error = fmt::format("SDL audio: {}", SDL_GetError());
        return;
    }
    if (Mixer().openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        _error = fmt::format("SDL_mixer: {}", Mix_GetError());
        // Undone here because the destructor does nothing unless _ok is set.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mixer().init(MIX_INIT_OGG);
    Mixer().allocateChannels(CHANNELS);
    _tokens.assign(CHANNELS, 0);
    _ok = true;
}

AudioDevice::~AudioDevice() {
    if (!_ok) return;
    // -1 means all channels. Music and chunks are then freed while the mixer is still open,
    // because their destructors call into it.
    Mixer().haltChannel(-1);
    _music.reset();
    _chunks.clear();
    Mixer().closeAudio();
    Mixer().quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Never returns null: a file that failed yields a Chunk whose chunk is null, which is what Play()
// tests.
AudioDevice::Chunk* AudioDevice::Load(const std::string& filePath) {
    auto it = _chunks.find(filePath);
    if (it != _chunks.end()) return it->second.get();
    auto chunk = std::make_unique<Chunk>();
    chunk->chunk = Mixer().loadWavRw(SDL_RWFromFile(filePath.c_str(), "rb"), 1);
    if (!chunk->chunk)
        Log::Error(fmt::format("Audio: cannot load '{}': {}", filePath, Mix_GetError()));
    else
        MemoryTally::Add(MemoryOwner::Audio, static_cast<int64_t>(chunk->chunk->alen));  // decoded PCM
    // A failed load is cached too, so it is reported once.
    return _chunks.emplace(filePath, std::move(chunk)).first->second.get();
}

int AudioDevice::Stream(const std::string& filePath, float volume) {
    // The mixer plays one music at a time, and paused music still counts as playing; 0 sends
    // Play() on to decode the file instead.
    if (_music && Mixer().playingMusic()) return 0;
    _music.reset();
    auto music = std::make_unique<Music>();
    music->music = Mixer().loadMus(filePath.c_str());
    if (!music->music || Mixer().playMusic(music->music, -1) != 0) return 0;  // decoded instead
    Mixer().volumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    _music = std::move(music);
    // Counts 1 to 2^24 and then starts again at 1, so a token is never 0 and its largest value,
    // (2^24 << 6) | 63 = 1073741887, fits a 32-bit int.
    _nextToken = _nextToken % (1 << 24) + 1;
    _musicToken = (_nextToken << 6) | MUSIC_SLOT;
    return _musicToken;
}

int AudioDevice::Play(const std::string& filePath, bool loop, float volume) {
    if (!_ok || filePath.empty()) return 0;
    // Only loops are streamed, and not once the file has a cache entry. If the size cannot be
    // read, Load() gets the file and logs any failure.
    if (loop && !_chunks.count(filePath)) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(filePath, ec);
        if (!ec && static_cast<long long>(size) > STREAM_FILE_BYTES)
            if (const int token = Stream(filePath, volume)) return token;
    }
    Chunk* c = Load(filePath);
    if (!c->chunk) return 0;
    // The first -1 takes any free channel and the last sets no time limit; loops of -1 repeat for
    // ever, 0 plays once. With all channels busy the sound is dropped.
    const int channel = Mixer().playChannelTimed(-1, c->chunk, loop ? -1 : 0, -1);
    if (channel < 0 || channel >= CHANNELS) return 0;
    // A channel keeps its volume from the previous sound, so it is set on each play.
    Mixer().volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    _nextToken = _nextToken % (1 << 24) + 1;
    const int token = (_nextToken << 6) | channel;
    _tokens[channel] = token;
    return token;
}

// Running number 5 on channel 3 makes (5 << 6) | 3 = 323; 323 & 63 gives back 3, and _tokens[3]
// must still hold 323. Once number 6 takes the channel it holds 387 and the old token yields -1.
// Slot 63 fails the range test before _tokens is indexed.
int AudioDevice::ChannelOf(int token) const {
    if (token <= 0) return -1;
    const int channel = token & 63;
    return channel < CHANNELS && _tokens[channel] == token ? channel : -1;
}

void AudioDevice::Stop(int token) {
    if (IsMusic(token)) {
        _music.reset();
        _musicToken = 0;
        return;
    }
    const int ch = ChannelOf(token);
    if (ch < 0) return;
    Mixer().haltChannel(ch);
    _tokens[ch] = 0;
}

void AudioDevice::Pause(int token, bool paused) {
    if (IsMusic(token)) {
        if (paused)
            Mixer().pauseMusic();
        else
            Mixer().resumeMusic();
        return;
    }
    const int ch = ChannelOf(token);
    if (ch < 0) return;
    if (paused)
        Mixer().pause(ch);
    else
        Mixer().resume(ch);
}

void AudioDevice::SetVolume(int token, float volume) {
    if (IsMusic(token)) {
        Mixer().volumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        return;
    }
    const int ch = ChannelOf(token);
    if (ch >= 0) Mixer().volume(ch, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool AudioDevice::IsPlaying(int token) const {
    // A paused sound still counts as playing, for music and channels alike.
    if (IsMusic(token)) return _music && Mixer().playingMusic() != 0;
    const int ch = ChannelOf(token);
    return ch >= 0 && Mixer().playing(ch) != 0;
}

bool AudioDevice::IsStreamed(int token) const {
    return IsMusic(token);
}

}  // namespace engine
