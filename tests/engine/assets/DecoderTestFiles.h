#pragma once
// Sound and image files made in code for the decoder tests (and, once, for the fuzzers' seeds):
// a PCM WAV, an Ogg Vorbis tone, and the checksums that let a test damage a file in one place
// only (a PNG chunk's CRC, an Ogg page's CRC).
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace decoder_test {

inline void PutU32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void PutU32BigEndian(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

// A WAV file: RIFF header, "fmt " of the given tag, and a data chunk of `frames` silent frames
// whose declared size is dataSize (default: the true size).
inline std::string Wav(uint16_t formatTag, int channels, int rate, int bits, int frames,
                       int64_t declaredDataSize = -1) {
    std::string out = "RIFF----WAVEfmt ";
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    const int block = channels * bits / 8;
    u32(16);
    u16(formatTag);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * block));
    u16(static_cast<uint16_t>(block));
    u16(static_cast<uint16_t>(bits));
    out += "data";
    const uint32_t size = static_cast<uint32_t>(frames * block);
    u32(declaredDataSize < 0 ? size : static_cast<uint32_t>(declaredDataSize));
    out.append(size, '\0');
    PutU32(out, 4, static_cast<uint32_t>(out.size() - 8));
    return out;
}

// Ogg's page checksum: CRC-32 with polynomial 0x04C11DB7, no reflection, computed with the
// checksum field zeroed.
inline uint32_t OggCrc(const std::string& page) {
    uint32_t crc = 0;
    for (unsigned char c : page) {
        crc ^= static_cast<uint32_t>(c) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// The byte offsets of every page ("OggS") of an Ogg file.
inline std::vector<size_t> OggPages(const std::string& ogg) {
    std::vector<size_t> pages;
    for (size_t at = ogg.find("OggS"); at != std::string::npos; at = ogg.find("OggS", at + 4))
        pages.push_back(at);
    return pages;
}

// Rewrites the granule position (samples so far) of the page at `at` and fixes its checksum.
inline void SetOggGranule(std::string& ogg, size_t at, int64_t granule) {
    const size_t segments = static_cast<unsigned char>(ogg[at + 26]);
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(ogg[at + 27 + i]);
    for (int i = 0; i < 8; ++i)
        ogg[at + 6 + i] = static_cast<char>((static_cast<uint64_t>(granule) >> (8 * i)) & 0xFF);
    std::string page = ogg.substr(at, length);
    PutU32(page, 22, 0);
    PutU32(ogg, at + 22, OggCrc(page));
}

// An Ogg Vorbis file of a sine tone: `frames` frames of `channels` channels at `rate`.
inline std::string OggTone(int channels, int rate, int frames) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.1f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    std::string out;
    ogg_page page;
    ogg_packet packet;
    auto flush = [&]() {
        while (ogg_stream_flush(&stream, &page)) {
            out.append(reinterpret_cast<const char*>(page.header), page.header_len);
            out.append(reinterpret_cast<const char*>(page.body), page.body_len);
        }
    };
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    flush();
    int done = 0;
    while (true) {
        const int n = std::min(1024, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < n; ++i)
                    buffer[c][i] = 0.25f * static_cast<float>(std::sin(2 * M_PI * 440.0 * (done + i) / rate));
            vorbis_analysis_wrote(&dsp, n);
            done += n;
        } else {
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                flush();  // a page per packet: many pages, so one can be changed alone
            }
        }
        if (n <= 0) break;
    }
    flush();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// A PNG chunk's CRC-32 (reflected, polynomial 0xEDB88320) over type and data.
inline uint32_t PngCrc(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// Changes the width and height in a PNG's header chunk (right after the signature) and fixes its CRC.
inline void SetPngSize(std::string& png, uint32_t width, uint32_t height) {
    PutU32BigEndian(png, 16, width);
    PutU32BigEndian(png, 20, height);
    PutU32BigEndian(png, 29, PngCrc(png.substr(12, 17)));
}

}  // namespace decoder_test
