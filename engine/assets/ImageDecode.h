#pragma once
// Decoding PNG (libpng) and JPEG (libjpeg-turbo) files made anywhere: both decoders check every
// byte they read and are fuzzed upstream; on top of them the size a file declares is checked
// before any pixel memory is taken, and a damaged file (bad checksum, truncated data, corrupt
// JPEG data that the decoder would otherwise paper over) is refused with a message instead of
// decoding into a half-grey picture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Largest image side in pixels, and most pixels of one image (4096 x 4096: 64 MB as RGBA8).
inline constexpr int MAX_IMAGE_SIDE = 8192;
inline constexpr int64_t MAX_IMAGE_PIXELS = int64_t(4096) * 4096;

// RGBA8 pixels, top row first.
struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Decodes a PNG or a JPEG (told apart by their first bytes). False with a message when the data
// is neither, is damaged, or declares more than MAX_IMAGE_SIDE a side or MAX_IMAGE_PIXELS.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);
bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out, std::string& error);

}  // namespace engine
