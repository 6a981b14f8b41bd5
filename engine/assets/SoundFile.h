#pragma once
// Reading the format and length of sound files made anywhere, checked against the file itself:
//
//   WAV  RIFF/WAVE with integer PCM samples only (8, 16, 24 or 32 bits; plain or "extensible"
//        PCM), 1..8 channels at 1 kHz..384 kHz; the data chunk must lie inside the file (a size of
//        0xFFFFFFFF, written by streaming recorders that never came back to fill it in, means
//        "to the end of the file"). Only the headers are read, so long files cost nothing.
//   OGG  Ogg Vorbis through libvorbisfile; every chained stream must share one format, and the
//        length the stream claims must be one the file's size can hold (Vorbis packs at most
//        MAX_OGG_SAMPLES_PER_BYTE samples into a byte, even of silence).
//
// Both refuse clips longer than MAX_CLIP_SECONDS. The mixer later decodes only files that passed.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct SoundInfo {
    int64_t samples = 0;  // sample frames (samples per channel)
    int channels = 0;
    int frequency = 0;  // frames per second
};

inline constexpr int MAX_SOUND_CHANNELS = 8;
inline constexpr int MIN_SOUND_FREQUENCY = 1000;
inline constexpr int MAX_SOUND_FREQUENCY = 384000;
// Longest clip: 20 minutes (decoded by the mixer at 44.1 kHz stereo, about 200 MB).
inline constexpr int64_t MAX_CLIP_SECONDS = 20 * 60;
inline constexpr int64_t MAX_OGG_SAMPLES_PER_BYTE = 2000;

// The WAV file at `path` (headers only) or in memory. False with a message naming what is wrong.
bool ReadWavInfo(const std::string& path, SoundInfo& out, std::string& error);
bool ReadWavInfo(const uint8_t* data, size_t size, SoundInfo& out, std::string& error);
// An Ogg Vorbis file's bytes. False with a message naming what is wrong.
bool ReadOggInfo(const uint8_t* data, size_t size, SoundInfo& out, std::string& error);

}  // namespace engine
