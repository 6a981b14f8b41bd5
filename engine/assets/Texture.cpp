#include "engine/assets/Texture.h"

#include <fmt/format.h>
#include <stb/stb_image.h>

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
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(absolutePath.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = fmt::format("cannot read image '{}': {}", absolutePath, stbi_failure_reason());
        return false;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    SetPixels(w, h, std::move(pixels));
    return true;
}

bool Texture::LoadFromMemory(const uint8_t* bytes, size_t size, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &channels, 4);
    if (!data) {
        error = fmt::format("cannot decode image: {}", stbi_failure_reason());
        return false;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    SetPixels(w, h, std::move(pixels));
    return true;
}

}  // namespace engine
