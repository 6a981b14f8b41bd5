// Image decoding for the browser build, through stb_image: libpng and libjpeg-turbo have no
// build for the browser here. The browser build reads only the images packed into it at build
// time, which the desktop build reads through the hardened decoders; the same size limits are
// checked here before any pixel memory is taken (engine/assets/ImageDecode.h).
#include <stb_image.h>

#include <cstring>

#include "engine/assets/ImageDecode.h"
#include "engine/core/LoadProfile.h"

namespace engine {
namespace {

bool Decode(const uint8_t* data, size_t size, DecodedImage& out, std::string& error, const char* kind) {
    if (size > static_cast<size_t>(INT32_MAX)) {
        error = "an image file too large to read";
        return false;
    }
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &channels)) {
        error = std::string("a damaged ") + kind + " file (" + stbi_failure_reason() + ")";
        return false;
    }
    if (width <= 0 || height <= 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE ||
        int64_t(width) * height > MAX_IMAGE_PIXELS) {
        error = std::string("a ") + kind + " larger than " + std::to_string(MAX_IMAGE_SIDE) +
                " pixels a side or " + std::to_string(MAX_IMAGE_PIXELS) + " pixels in all";
        return false;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (!pixels) {
        error = std::string("a damaged ") + kind + " file (" + stbi_failure_reason() + ")";
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

bool IsPng(const uint8_t* d, size_t n) {
    return n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0;
}
bool IsJpeg(const uint8_t* d, size_t n) {
    return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    if (!IsPng(data, size)) {
        error = "not a PNG file";
        return false;
    }
    return Decode(data, size, out, error, "PNG");
}

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    if (!IsJpeg(data, size)) {
        error = "not a JPEG file";
        return false;
    }
    return Decode(data, size, out, error, "JPEG");
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out, std::string& error) {
    LoadTimer timer(LoadPhase::ImageDecode);
    if (IsPng(data, size)) return DecodePng(data, size, out, error);
    if (IsJpeg(data, size)) return DecodeJpeg(data, size, out, error);
    error = "neither a PNG nor a JPEG file";
    return false;
}

}  // namespace engine
