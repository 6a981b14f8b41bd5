/*
 * Finds out a sound file's format and length, with the reader chosen by the file's extension
 * rather than its content. The result goes into a local SoundInfo and reaches the clip only once
 * the reader has succeeded, so a failed load keeps what the clip held before.
 */
#include "engine/assets/AudioClip.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/FileBytes.h"
#include "engine/assets/SoundFile.h"

namespace engine {
namespace {

// Only the characters of s are lowered, so suffix must be given in lower case: "Hit.OGG" matches
// ".ogg".
bool HasSuffix(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    // The cast keeps path bytes above 127 from reaching tolower as negative values, which is
    // undefined behaviour.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

bool ReadOgg(const std::string& path, SoundInfo& info, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadFileBytes(path, bytes, why)) {
        error = fmt::format("cannot read sound file: {}", why);
        return false;
    }
    if (!ReadOggInfo(bytes.data(), bytes.size(), info, why)) {
        error = fmt::format("'{}' is {}", path, why);
        return false;
    }
    return true;
}

}  // namespace

AudioClip::AudioClip(int64_t samples, int channels, int frequency)
    : _samples(samples), _channels(channels), _frequency(frequency) {}

bool AudioClip::LoadFromFile(const std::string& absolutePath, std::string& error) {
    SoundInfo info;
    bool ok = false;
    if (HasSuffix(absolutePath, ".wav"))
        ok = ReadWavInfo(absolutePath, info, error);
    else if (HasSuffix(absolutePath, ".ogg"))
        ok = ReadOgg(absolutePath, info, error);
    else
        error = fmt::format("'{}': sound files must be .wav or .ogg", absolutePath);
    if (!ok) return false;
    _samples = info.samples;
    _channels = info.channels;
    _frequency = info.frequency;
    _filePath = absolutePath;
    return true;
}

}  // namespace engine
