#include "engine/assets/Texture.h"

#include <fmt/format.h>

#include "engine/assets/FileBytes.h"
#include "engine/assets/ImageDecode.h"

namespace engine {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) {
    SetPixels(width, height, std::move(rgba));
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

bool Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width < 0 || height < 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
    return true;
}

bool Texture::LoadFromFile(const std::string& absolutePath, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string why;
    if (!ReadFileBytes(absolutePath, bytes, why)) {
        error = fmt::format("cannot read image: {}", why);
        return false;
    }
    if (!LoadFromMemory(bytes.data(), bytes.size(), why)) {
        error = fmt::format("cannot read image '{}': {}", absolutePath, why);
        return false;
    }
    return true;
}

bool Texture::LoadFromMemory(const uint8_t* bytes, size_t size, std::string& error) {
    DecodedImage image;
    if (!DecodeImage(bytes, size, image, error)) return false;
    SetPixels(image.width, image.height, std::move(image.rgba));
    return true;
}

}  // namespace engine
