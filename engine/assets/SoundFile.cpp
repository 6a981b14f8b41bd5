/*
 * Finds the channel count, sample rate and length of WAV and Ogg Vorbis sounds and refuses what a
 * clip cannot have, without handing back any sound data. WAV input from memory or from disk goes
 * through one parser, ParseWav, which reaches its bytes through a ReadAt callback. Ogg input is
 * opened by libvorbisfile over a block of memory, except in the browser build, where it is
 * refused. Both formats are held to the limits in CheckFormat. The out parameter is written only
 * on success; on failure error receives the reason.
 */
#include "engine/assets/SoundFile.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#if !defined(__EMSCRIPTEN__)  // libvorbisfile has no browser build here: WAV only there
#include <vorbis/vorbisfile.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

namespace engine {
namespace {

// Chunks looked at before the data chunk; real files have a handful (fmt, LIST, fact, cue ...).
constexpr int MAX_WAV_CHUNKS = 1000;
constexpr uint32_t UNKNOWN_DATA_SIZE = 0xFFFFFFFFu;

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Reads n bytes at offset; false when they are not all there.
using ReadAt = std::function<bool(uint64_t offset, size_t n, uint8_t* out)>;

// Leaves a fragment in error, such as "9 channels (...)", which the callers complete with their
// own "a WAV file of " or "an OGG file of ". A caller that does not know the length yet passes 0
// samples, so that just the channels and the rate are judged.
bool CheckFormat(const SoundInfo& info, std::string& error) {
    if (info.channels < 1 || info.channels > MAX_SOUND_CHANNELS) {
        error = fmt::format("{} channels (a clip has 1 to {})", info.channels, MAX_SOUND_CHANNELS);
        return false;
    }
    if (info.frequency < MIN_SOUND_FREQUENCY || info.frequency > MAX_SOUND_FREQUENCY) {
        error = fmt::format("a sample rate of {} Hz (a clip has {} to {} Hz)", info.frequency,
                            MIN_SOUND_FREQUENCY, MAX_SOUND_FREQUENCY);
        return false;
    }
    if (info.samples < 0 || info.samples > MAX_CLIP_SECONDS * info.frequency) {
        error = fmt::format("{} s long (a clip lasts at most {} s)", info.samples / info.frequency,
                            MAX_CLIP_SECONDS);
        return false;
    }
    return true;
}

// Walks the chunks from byte 12, just after the RIFF header, and stops at the first data chunk.
// The format chunk must come before it, since the length in samples is worked out from the block
// size found there. Chunks of other kinds are stepped over unread.
bool ParseWav(uint64_t fileSize, const ReadAt& read, SoundInfo& out, std::string& error) {
    uint8_t riff[12];
    if (!read(0, 12, riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    SoundInfo info;
    int blockAlign = 0;
    bool haveFormat = false;
    uint64_t at = 12;
    for (int chunk = 0; chunk < MAX_WAV_CHUNKS; ++chunk) {
        uint8_t header[8];
        if (!read(at, 8, header)) break;
        const uint32_t size = U32(header + 4);
        const uint64_t body = at + 8;
        const uint64_t left = fileSize - body;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            // Zeroed and capped at 40 bytes: a plain format chunk has 16, the extensible form 40,
            // and anything beyond that is ignored.
            uint8_t f[40] = {};
            if (size < 16 || size > left || !read(body, std::min<size_t>(size, sizeof f), f)) {
                error = "a damaged WAV file (the format chunk is cut short)";
                return false;
            }
            const uint16_t tag = U16(f);
            const int bits = U16(f + 14);
            info.channels = U16(f + 2);
            // Capped before the cast, so a rate above INT32_MAX does not turn negative in the
            // check or in its message.
            info.frequency = static_cast<int>(std::min<uint32_t>(U32(f + 4), INT32_MAX));
            blockAlign = U16(f + 12);
            // Extensible: the real format is the first two bytes of the sub-format GUID
            // (PCM is {00000001-0000-0010-8000-00AA00389B71}).
            static const uint8_t PCM_GUID_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                     0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
            // The size test matters for the extensible form: bytes 24 to 39 of f come from the
            // file only when the chunk has at least 40 bytes.
            const bool pcm = tag == 1 || (tag == 0xFFFE && size >= 40 && U16(f + 24) == 1 &&
                                          std::memcmp(f + 26, PCM_GUID_TAIL, 14) == 0);
            if (!pcm) {
                error = fmt::format(
                    "a WAV file of format {:#06x}; only integer PCM WAV files are read (save it "
                    "as 16-bit PCM)",
                    tag == 0xFFFE && size >= 40 ? U16(f + 24) : tag);
                return false;
            }
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
                error = fmt::format("a WAV file of {} bits a sample (8, 16, 24 or 32 are read)", bits);
                return false;
            }
            if (!CheckFormat(SoundInfo{0, info.channels, info.frequency}, error)) {
                error = "a WAV file of " + error;
                return false;
            }
            // Two channels of 16 bits must give 2 * 16 / 8 = 4 bytes. As channels are at least 1
            // and bits at least 8 by now, passing this test also means blockAlign is not zero,
            // which the division in the data branch relies on.
            if (blockAlign != info.channels * bits / 8) {
                error = fmt::format("a damaged WAV file (block size {} for {} channels of {} bits)",
                                    blockAlign, info.channels, bits);
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) {
                error = "a damaged WAV file (sound data before the format chunk)";
                return false;
            }
            uint64_t bytes = size;
            if (size == UNKNOWN_DATA_SIZE) bytes = left;  // never filled in: the data runs to the end
            if (bytes > left) {
                error = fmt::format("a damaged WAV file: it declares {} bytes of sound but holds {}", bytes,
                                    left);
                return false;
            }
            // One sample here covers all channels: 1000 bytes in blocks of 4 are 250 samples. An
            // incomplete block at the end is dropped by the division.
            info.samples = static_cast<int64_t>(bytes / static_cast<uint64_t>(blockAlign));
            // Channels and rate passed when the format chunk was read, so only the length can fail
            // now; hence the prefix below has no "of".
            if (!CheckFormat(info, error)) {
                error = "a WAV file " + error;
                return false;
            }
            out = info;
            return true;
        }
        // The size field does not count the padding byte: a chunk of 5 bytes is followed by one
        // more, and the next header is at body + 6. The sum is done in 64 bits, so a size near 4
        // GiB does not wrap round.
        at = body + size + (size & 1);  // chunks are word-aligned
        if (at >= fileSize) break;
    }
    error = haveFormat ? "a damaged WAV file (no sound data chunk)" : "a damaged WAV file (no format chunk)";
    return false;
}

#if !defined(__EMSCRIPTEN__)
// ---- Ogg Vorbis from memory ----
struct MemoryStream {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// Follows fread: returns whole items, not bytes, and 0 at the end. With 3 bytes left and items of
// 2 bytes, one item is copied and the last byte stays unread. The subtraction needs at to be no
// greater than size, which this function and StreamSeek both keep true.
size_t StreamRead(void* out, size_t each, size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (each == 0) return 0;
    const size_t n = std::min(count, (s->size - s->at) / each);
    if (n) std::memcpy(out, s->data + s->at, n * each);
    s->at += n * each;
    return n;
}

int StreamSeek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->at)
                                            : static_cast<ogg_int64_t>(s->size);
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    // Compares offset with the room on either side of base instead of adding first, so a huge
    // offset cannot overflow. In a stream of 100 bytes, SEEK_END with -30 gives 70, while +1 is
    // refused; landing exactly on the end is allowed.
    if (offset < -base || offset > static_cast<ogg_int64_t>(s->size) - base) return -1;
    s->at = static_cast<size_t>(base + offset);
    return 0;
}

long StreamTell(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->at);
}

const char* VorbisError(int code) {
    switch (code) {
        case OV_EREAD:
            return "cannot be read";
        case OV_ENOTVORBIS:
            return "no Vorbis stream in it";
        case OV_EVERSION:
            return "a Vorbis version that is not supported";
        case OV_EBADHEADER:
            return "a damaged Vorbis header";
        default:
            return "damaged";
    }
}

#endif
}  // namespace

bool ReadWavInfo(const uint8_t* data, size_t size, SoundInfo& out, std::string& error) {
    return ParseWav(
        size,
        [&](uint64_t offset, size_t n, uint8_t* dst) {
            // The offset is tested first so that size - offset cannot wrap below zero.
            if (offset > size || n > size - offset) return false;
            std::memcpy(dst, data + offset, n);
            return true;
        },
        out, error);
}

bool ReadWavInfo(const std::string& path, SoundInfo& out, std::string& error) {
    // Not blocking: a FIFO named as a sound is refused by the fstat below instead of hanging here.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("cannot open sound file '{}': {}", path, std::strerror(errno));
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = fmt::format("'{}' is not a regular file", path);
    } else {
        ok = ParseWav(
            static_cast<uint64_t>(st.st_size),
            [&](uint64_t offset, size_t n, uint8_t* dst) {
                // A short count fails just as an error does, so running past the end of the file
                // looks the same to ParseWav as it does for memory input.
                return ::pread(fd, dst, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
            },
            out, error);
        // The parser's messages are phrases that follow "is", as in "'a.wav' is a damaged WAV file
        // (no sound data chunk)".
        if (!ok) error = fmt::format("'{}' is {}", path, error);
    }
    ::close(fd);
    return ok;
}

#if defined(__EMSCRIPTEN__)
bool ReadOggInfo(const uint8_t*, size_t, SoundInfo&, std::string& error) {
    error = "an OGG file, which the browser build does not play (use WAV)";
    return false;
}
#else
bool ReadOggInfo(const uint8_t* data, size_t size, SoundInfo& out, std::string& error) {
    MemoryStream stream{data, size};
    OggVorbis_File file;
    // There is no close callback: the bytes belong to the caller and the stream is a local, so
    // ov_clear has nothing to close.
    const ov_callbacks callbacks{StreamRead, StreamSeek, nullptr, StreamTell};
    const int opened = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks);
    // A failed open leaves nothing for ov_clear to release, so returning here is fine. After a
    // successful open, control must reach the ov_clear below, which is why later faults set ok
    // instead of returning.
    if (opened < 0) {
        error = fmt::format("not an OGG Vorbis file ({})", VorbisError(opened));
        return false;
    }
    bool ok = true;
    SoundInfo info;
    const vorbis_info* first = ov_info(&file, 0);
    if (!first || !ov_seekable(&file)) {
        error = "a damaged OGG file (its length cannot be found)";
        ok = false;
    } else {
        info.channels = first->channels;
        info.frequency = static_cast<int>(std::clamp<long>(first->rate, 0, INT32_MAX));
        // An Ogg file may chain several streams, each with its own format. SoundInfo has one
        // channel count and one rate, so the later links must match link 0.
        for (long link = 1; ok && link < ov_streams(&file); ++link) {
            const vorbis_info* other = ov_info(&file, static_cast<int>(link));
            if (!other || other->channels != first->channels || other->rate != first->rate) {
                error = "an OGG file whose chained streams differ in format (re-encode it as one stream)";
                ok = false;
            }
        }
    }
    if (ok) {
        // Link -1 asks for the total over all links, counted per channel as in the WAV case.
        const ogg_int64_t total = ov_pcm_total(&file, -1);
        if (total < 0) {
            error = "a damaged OGG file (its length cannot be found)";
            ok = false;
        } else {
            info.samples = total;
            if (!CheckFormat(SoundInfo{0, info.channels, info.frequency}, error) ||
                !CheckFormat(info, error)) {
                error = "an OGG file of " + error;
                ok = false;
            } else if (total / MAX_OGG_SAMPLES_PER_BYTE > static_cast<ogg_int64_t>(size) / info.channels) {
                // The claimed length is out of proportion to the file size. With 1000 bytes and 2
                // channels, the total divided by MAX_OGG_SAMPLES_PER_BYTE may be at most 500.
                // Dividing both sides avoids a product that could overflow.
                error = fmt::format("a damaged OGG file: {} bytes cannot hold the {} samples it claims", size,
                                    total);
                ok = false;
            }
        }
    }
    ov_clear(&file);
    if (ok) out = info;
    return ok;
}
#endif

}  // namespace engine
