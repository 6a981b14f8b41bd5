#include "engine/assets/AudioClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <fstream>

// Last: stb_vorbis.h defines short macros that clash with other headers.
#include <stb/stb_vorbis.h>

namespace engine {
namespace {

uint32_t ReadU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t ReadU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool HasSuffix(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// Reads the "fmt " and "data" chunks of a RIFF/WAVE file. Only the headers are read; the sample
// data is skipped with seekg, so long music files cost nothing.
bool ReadWav(const std::string& path, int64_t& samples, int& channels, int& frequency, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot open sound file '{}'", path);
        return false;
    }
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = fmt::format("'{}' is not a WAV file (no RIFF/WAVE header)", path);
        return false;
    }
    int blockAlign = 0;
    bool haveFormat = false;
    unsigned char header[8];
    while (in.read(reinterpret_cast<char*>(header), 8)) {
        const uint32_t size = ReadU32(header + 4);
        if (std::memcmp(header, "fmt ", 4) == 0) {
            unsigned char fmtChunk[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmtChunk), 16)) break;
            channels = ReadU16(fmtChunk + 2);
            frequency = static_cast<int>(ReadU32(fmtChunk + 4));
            blockAlign = ReadU16(fmtChunk + 12);
            haveFormat = channels > 0 && frequency > 0 && blockAlign > 0;
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) break;
            // Streaming recorders write 0xFFFFFFFF ("unknown") and a cut file declares more than
            // it holds: the sound then lasts as long as the bytes that are really there.
            const std::streamoff here = in.tellg();
            in.seekg(0, std::ios::end);
            const std::streamoff end = in.tellg();
            const uint64_t remaining = here >= 0 && end > here ? static_cast<uint64_t>(end - here) : 0;
            samples = static_cast<int64_t>(std::min<uint64_t>(size, remaining) / blockAlign);
            return true;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)),
                     std::ios::cur);  // chunks are word-aligned
        }
    }
    error = fmt::format("'{}' is a damaged WAV file (missing or bad fmt/data chunk)", path);
    return false;
}

bool ReadOgg(const std::string& path, int64_t& samples, int& channels, int& frequency, std::string& error) {
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &err, nullptr);
    if (!v) {
        error = fmt::format("'{}' is not an OGG Vorbis file (stb_vorbis error {})", path, err);
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(v);
    channels = info.channels;
    frequency = static_cast<int>(info.sample_rate);
    samples = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    return true;
}

}  // namespace

AudioClip::AudioClip(int64_t samples, int channels, int frequency)
    : samples_(samples), channels_(channels), frequency_(frequency) {}

bool AudioClip::LoadFromFile(const std::string& absolutePath, std::string& error) {
    int64_t samples = 0;
    int channels = 0, frequency = 0;
    bool ok = false;
    if (HasSuffix(absolutePath, ".wav"))
        ok = ReadWav(absolutePath, samples, channels, frequency, error);
    else if (HasSuffix(absolutePath, ".ogg"))
        ok = ReadOgg(absolutePath, samples, channels, frequency, error);
    else
        error = fmt::format("'{}': sound files must be .wav or .ogg", absolutePath);
    if (!ok) return false;
    samples_ = samples;
    channels_ = channels;
    frequency_ = frequency;
    filePath_ = absolutePath;
    return true;
}

}  // namespace engine
